#!/usr/bin/env python3
"""The whole program started with its standard input and output closed, as some launchers start
it: the first file it opens gets descriptor 0 (on X, the toolkit's connection to the display,
before any score file), and nothing it prints may stop it. The menu reads the score file without
a word, a fast game is recorded beside the entry already there, its log kept in the folder games
beside the score file, and nothing else is left in the folder. The score file's own calls on descriptor 0 are tested in tests/scores.

Usage: closed_input_test.py PATH_TO_VELMOR (under xvfb-run; no window manager is needed)."""

import os
import re
import subprocess
import sys
import tempfile

from game_window_test import Screen, ends_soon, fail, key
from layout import FAST_OPTION, MENU_PLACE
from menu_test import play_until_lost, wait_for_menu

BEFORE = b" 1 \r\n 0 \r\n 0 \r\nBia\r\n 990 \r\n"
AFTER = re.compile(rb" 1 \r\n 0 \r\n 1 \r\nBia\r\n 990 \r\nAna\r\n [1-9][0-9]*0 \r\n")


def close_standard_input_and_output():
    os.close(0)
    os.close(1)


def main():
    velmor = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        score_file = os.path.join(folder, "Velmor.dat")
        with open(score_file, "wb") as file:
            file.write(BEFORE)
        screen = Screen()
        game = subprocess.Popen([velmor, "--seed", "5", "--score-file", score_file],
                                preexec_fn=close_standard_input_and_output)
        try:
            menu = wait_for_menu(screen)
            if len(screen.velmor_windows()) != 1:
                fail("the menu came with a box: the score file was not read")
            subprocess.run(["xdotool", "type", "Ana"], check=True)
            subprocess.run(["xdotool", "mousemove", str(MENU_PLACE[0] + FAST_OPTION[0]),
                            str(MENU_PLACE[1] + FAST_OPTION[1]), "click", "1",
                            "mousemove", "5", "5"], check=True)
            key("Return")
            menu = play_until_lost(screen, game)
            with open(score_file, "rb") as file:
                recorded = file.read()
            if not AFTER.fullmatch(recorded):
                fail(f"after the game the score file holds {recorded!r}")
            left = sorted(os.listdir(folder))
            if left != ["Velmor.dat", "games"]:
                fail(f"the game left {left} in the score file's folder")
            logs = os.listdir(os.path.join(folder, "games"))
            if len(logs) != 1 or not logs[0].endswith(".velmorgame"):
                fail(f"the game left {logs} in the folder of its logs")
            screen.ask_to_close(menu)
            ends_soon(game, "the menu was closed")
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
    print("PASS")


if __name__ == "__main__":
    main()
