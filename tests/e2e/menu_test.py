#!/usr/bin/env python3
"""The whole program on a real X server: both windows offer the icon at every installed size;
from the menu a named player starts a fast game, drops pieces until the game is lost, and is
back at the menu with the result in the score file; a second game that scores no better leaves
the file as it was; quitting a game with Yes ends the program without writing; closing the menu
ends the program at once; a game is chosen and started from the keyboard alone.

Usage: menu_test.py PATH_TO_VELMOR (under xvfb-run; no window manager is needed)."""

import os
import re
import subprocess
import sys
import tempfile

from desktop_driver import (Screen, check_icon, ends_soon, fail, file_state, key, play_until_lost,
                            stopped, wait_for, wait_for_menu, xdotool)
from layout import FAST_OPTION, GAME_SIZE, MENU_PLACE

SCORE_LINE = re.compile(rb" 0 \r\n 0 \r\n 1 \r\nAna\r\n ([1-9][0-9]*0) \r\n")
KEYBOARD_SCORE_LINE = re.compile(rb" 0 \r\n 0 \r\n 1 \r\nBias\r\n ([1-9][0-9]*0) \r\n")


def start(velmor, score_file):
    return subprocess.Popen([velmor, "--seed", "5", "--score-file", score_file])


def games(velmor, score_file, screen):
    game = start(velmor, score_file)
    try:
        check_icon(screen, wait_for_menu(screen), "menu")
        # The pointer off every window: keys reach the menu by its focus alone.
        xdotool("mousemove", "5", "5")
        xdotool("type", "Ana")
        xdotool("mousemove", str(MENU_PLACE[0] + FAST_OPTION[0]),
                str(MENU_PLACE[1] + FAST_OPTION[1]), "click", "1", "mousemove", "5", "5")
        key("Return")

        play_until_lost(screen, game)
        first = wait_for(lambda: file_state(score_file), 5, "the score file")
        if not SCORE_LINE.fullmatch(first[0]):
            fail(f"after the first game the score file holds {first[0]!r}")

        # The menu kept the name and the speed, and reseeds the same pieces: the same game again
        # scores the same, which is no record.
        key("Return")
        play_until_lost(screen, game)
        if file_state(score_file) != first:
            fail("a game that scored no better rewrote the score file")

        key("Return")
        window_id = wait_for(lambda: screen.window_of_size(GAME_SIZE), 10, "the third game")[0]
        screen.ask_to_close(window_id)
        wait_for(lambda: len(screen.velmor_windows()) > 1, 5, "the quit question")
        key("Return")
        ends_soon(game, "the quit question was answered Yes")
        if file_state(score_file) != first:
            fail("quitting a game changed the score file")
    finally:
        stopped(game)


def keyboard_game(velmor, score_file, screen):
    """Tab from the name box reaches the chosen speed, "Médio"; Down chooses "Rápido" and sends
    the focus back to the name box, where typing goes on; Enter starts the game."""
    game = start(velmor, score_file)
    try:
        wait_for_menu(screen)
        xdotool("mousemove", "5", "5")
        xdotool("type", "Bia")
        key("Tab")
        key("Down")
        xdotool("type", "s")
        key("Return")
        play_until_lost(screen, game)
        scores = wait_for(lambda: file_state(score_file), 5, "the score file")
        if not KEYBOARD_SCORE_LINE.fullmatch(scores[0]):
            fail(f"after the game chosen by keyboard the score file holds {scores[0]!r}")
    finally:
        stopped(game)


def menu_close(velmor, score_file, screen):
    program = start(velmor, score_file)
    try:
        screen.ask_to_close(wait_for_menu(screen))
        ends_soon(program, "the menu window was closed")
        if file_state(score_file) is not None:
            fail("closing the menu wrote a score file")
    finally:
        stopped(program)


def main():
    velmor = sys.argv[1]
    screen = Screen()
    with tempfile.TemporaryDirectory() as folder:
        games(velmor, os.path.join(folder, "Velmor.dat"), screen)
        menu_close(velmor, os.path.join(folder, "Other.dat"), screen)
        keyboard_game(velmor, os.path.join(folder, "Keyboard.dat"), screen)
    print("PASS")


if __name__ == "__main__":
    main()
