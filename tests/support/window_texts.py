"""The game's texts as the build makes them from texts/texts.h, read from the texts.json that it
writes beside the layout.json that VELMOR_LAYOUT names (<build>/web/tables): the tests take every
text they look for from there."""

import json
import os
import sys


def _read():
    layout = os.environ.get("VELMOR_LAYOUT")
    if not layout:
        sys.exit("VELMOR_LAYOUT names no layout.json: the build makes it and texts.json in "
                 "<build>/web/tables")
    with open(os.path.join(os.path.dirname(layout), "texts.json"), encoding="utf-8") as file:
        return json.load(file)


TEXTS = _read()
# The windows' title, the game's name.
TITLE = TEXTS["Title"]
