#!/usr/bin/env python3
"""Both windows of the real program open wholly on a 1280 x 1024 screen at scales 2 and 3: the
menu where its layout puts it when it fits, the game window moved the least that makes it fit, and
a window larger than the screen with its top-left corner at the screen's.

Usage: small_screen_test.py PATH_TO_VELMOR (under xvfb-run with a 1280 x 1024 screen; no window
manager is needed)."""

import os
import subprocess
import sys
import tempfile

from desktop_driver import Screen, fail, key, wait_for, xdotool
from layout import GAME_SIZE, MENU_SIZE

SCREEN_SIZE = (1280, 1024)
# scale: where the menu's and the game window's client areas open, in screen pixels
EXPECTED = {
    2: {"menu": (56, 194), "game": (1280 - 2 * GAME_SIZE[0], 1024 - 2 * GAME_SIZE[1])},
    3: {"menu": (0, 0), "game": (0, 0)},
}


def scaled(size, scale):
    return size[0] * scale, size[1] * scale


def check_place(screen, which, size, scale):
    found = wait_for(lambda: screen.window_of_size(scaled(size, scale)), 10,
                     f"the {which} window at scale {scale}")
    if found[1] != EXPECTED[scale][which]:
        fail(f"at scale {scale} the {which} window opens at {found[1]}, "
             f"not at {EXPECTED[scale][which]}")


def main():
    velmor = sys.argv[1]
    screen = Screen()
    geometry = screen.root.get_geometry()
    if (geometry.width, geometry.height) != SCREEN_SIZE:
        fail(f"the screen is {geometry.width} x {geometry.height}, not {SCREEN_SIZE}")
    with tempfile.TemporaryDirectory() as folder:
        for scale in EXPECTED:
            program = subprocess.Popen(
                [velmor, "--score-file", os.path.join(folder, "Velmor.dat")],
                env=dict(os.environ, QT_SCALE_FACTOR=str(scale)))
            try:
                check_place(screen, "menu", MENU_SIZE, scale)
                xdotool("mousemove", "5", "5", "type", "Ana")
                key("Return")
                check_place(screen, "game", GAME_SIZE, scale)
            finally:
                program.kill()
                program.wait()
            wait_for(lambda: not screen.velmor_windows(), 5, "the windows to go")
    print("PASS")


if __name__ == "__main__":
    main()
