#!/usr/bin/env python3
"""The program as the Debian package installs it, on a real X server: it starts at the menu window,
whose WM_CLASS is the one the package's launcher names, and closing the menu ends it.

Usage: packaged_program_test.py UNPACKED_PACKAGE_ROOT (under xvfb-run)."""

import glob
import os
import subprocess
import sys
import tempfile

from desktop_driver import Screen, ends_soon, fail, stopped, wait_for
from layout import MENU_SIZE


def launcher_value(root, key):
    launchers = glob.glob(os.path.join(root, "usr/share/applications/*.desktop"))
    if len(launchers) != 1:
        fail(f"expected one launcher, found {launchers}")
    with open(launchers[0], encoding="utf-8") as file:
        for line in file:
            if line.startswith(key + "="):
                return line.strip().split("=", 1)[1]
    fail(f"the launcher has no {key}")


def main():
    root = sys.argv[1]
    program = os.path.join(root, "usr/games", launcher_value(root, "Exec"))
    with tempfile.TemporaryDirectory() as folder:
        velmor = subprocess.Popen([program, "--score-file", os.path.join(folder, "Velmor.dat")])
        try:
            screen = Screen()
            window_id, _ = wait_for(lambda: screen.window_of_size(MENU_SIZE), 10,
                                    "the menu window, {} x {}".format(*MENU_SIZE))
            window = screen.display.create_resource_object("window", window_id)
            wm_class = window.get_wm_class()
            if wm_class is None or wm_class[1] != launcher_value(root, "StartupWMClass"):
                fail(f"the menu's WM_CLASS {wm_class} is not the launcher's StartupWMClass")
            screen.ask_to_close(window_id)
            ends_soon(velmor, "its menu was closed")
        finally:
            stopped(velmor)
    print("PASS")


if __name__ == "__main__":
    main()
