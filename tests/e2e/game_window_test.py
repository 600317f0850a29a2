#!/usr/bin/env python3
"""The game window of the real program on a real X server: it maps at its place and size, the
arrow keys that xdotool types move the falling piece, and a close answered with Enter ends the
program without writing the score file.

Usage: game_window_test.py PATH_TO_VELMOR (under xvfb-run; no window manager is needed)."""

import os
import subprocess
import sys
import tempfile
import time

from desktop_driver import (Screen, coloured_cells, ends_soon, fail, key, stopped, wait_for,
                            xdotool)
from layout import GAME_PLACE, GAME_SIZE, MENU_SIZE
from window_texts import TITLE

TICK = 0.125  # seconds per row at the medium speed


def columns(cells):
    return sorted({column for column, _ in cells})


def main():
    velmor = sys.argv[1]
    with tempfile.TemporaryDirectory() as score_dir:
        score_file = os.path.join(score_dir, "Velmor.dat")
        game = subprocess.Popen([velmor, "--seed", "3", "--score-file", score_file])
        try:
            run(game, score_file)
        finally:
            stopped(game)


def run(game, score_file):
    screen = Screen()
    first = wait_for(screen.velmor_windows, 10, f"a window named {TITLE}")
    if any(size[2:] == MENU_SIZE for size in first.values()):
        # The program starts at the menu: a name and Enter start a game at the medium speed.
        xdotool("type", "Teste")
        key("Return")
    window_id, place = wait_for(lambda: screen.window_of_size(GAME_SIZE), 10,
                                "the game window, {} x {}".format(*GAME_SIZE))
    if place != GAME_PLACE:
        fail(f"the game window's client area stands at {place}, not at {GAME_PLACE}")

    # Until the window is painted the screenshot shows no well; then the first piece's four
    # squares are the only coloured ones.
    piece = wait_for(lambda: (lambda c: c if len(c) == 4 else None)(coloured_cells()), 5,
                     "the first piece")
    for name, shift in (("Left", -1), ("Right", +1)):
        before = columns(piece)
        key(name)
        expected = [column + shift for column in before]
        piece = wait_for(lambda: (lambda c: c if columns(c) == expected else None)(
            coloured_cells()), 2, f"{name} to move the piece to columns {expected}")

    # Falling alone, the piece needs a tick per row to reach the floor; the drop brings it there
    # in well under half that time.
    seen = time.monotonic()
    piece = coloured_cells()
    lowest = min(row for _, row in piece)
    key("Down")
    dropped = wait_for(lambda: (lambda c: c if any((column, 1) in c for column in columns(piece))
                                else None)(coloured_cells()), 2,
                       "Down to drop the piece to the floor")
    if time.monotonic() - seen >= (lowest - 1) * TICK / 2:
        fail("the piece reached the floor no sooner than falling would have brought it")
    if columns([cell for cell in dropped if cell[1] <= 4]) != columns(piece):
        fail("the dropped piece left its columns")

    screen.ask_to_close(window_id)
    wait_for(lambda: len(screen.velmor_windows()) > 1, 5, "the quit question")
    key("Return")
    ends_soon(game, "the quit question was answered with Enter")
    if os.path.exists(score_file):
        fail("quitting wrote the score file")
    print("PASS")


if __name__ == "__main__":
    main()
