"""The windows' layout as the build makes it from ui/layout.h, read from the layout.json that
VELMOR_LAYOUT names (<build>/web/tables/layout.json): the tests take every place and size from
there."""

import json
import os
import sys


def _read():
    path = os.environ.get("VELMOR_LAYOUT")
    if not path:
        sys.exit("VELMOR_LAYOUT names no layout.json: the build makes it in <build>/web/tables")
    with open(path, encoding="utf-8") as file:
        return json.load(file)


LAYOUT = _read()
GAME = LAYOUT["GameLayout"]
MENU = LAYOUT["MenuLayout"]


def corner(window):
    """Where the window's client area stands on the screen."""
    return window["place"]["x"], window["place"]["y"]


def size(window):
    return window["place"]["width"], window["place"]["height"]


def square_at(grid, index):
    """The top-left corner of square `index` of a grid of squares."""
    return (grid["x"] + grid["stepX"] * (index % grid["columns"]),
            grid["y"] + grid["stepY"] * (index // grid["columns"]))


GAME_PLACE = corner(GAME)
GAME_SIZE = size(GAME)
MENU_PLACE = corner(MENU)
MENU_SIZE = size(MENU)


def _fast_option():
    """Inside "Rápido", on its indicator, from the menu's client area: the option stands in its
    frame."""
    controls = MENU["controls"]
    frame, option = controls["Frame1"]["place"], controls["Option1"][2]["place"]
    middle = option["height"] // 2
    return frame["x"] + option["x"] + middle, frame["y"] + option["y"] + middle


FAST_OPTION = _fast_option()
