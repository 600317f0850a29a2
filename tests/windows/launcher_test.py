#!/usr/bin/env python3
"""velmor.com, the command prompt's launcher beside velmor.exe, under wine in a console of its own
(a terminal standing for one): the prompt finds it first as "velmor", it waits for the game and
gives the game's exit code, and the help shows in the console and, redirected into a file, reads
the same when typed back in that console.

Usage: launcher_test.py PATH_TO_VELMOR_EXE, with tests/support on PYTHONPATH and VELMOR_LAYOUT
naming the layout.json of the Linux program's build (tests/support/layout.py)."""

import os
import re
import subprocess
import sys
import tempfile

from desktop_driver import Wine, fail, remove_locales, shown_in_console


def test_launcher(wine, folder):
    """The help printed in the console, the same help redirected into a file and typed back,
    then a refused command line, whose exit code the prompt takes."""
    redirected = wine.path(os.path.join(folder, "help.txt"))
    # The command reaches the prompt as one word: no quotes, which it would be given escaped.
    shown = shown_in_console(wine, f"cd /d {wine.path(os.path.dirname(wine.exe))} & "
                             f"velmor --help & velmor --help > {redirected} & type {redirected} & "
                             "velmor --seed x & if errorlevel 2 if not errorlevel 3 echo "
                             "velmor-ended-with-2")
    help_text = re.sub(rb"\s", b"", subprocess.run(wine.command("--help"), env=wine.env,
                                                    capture_output=True, check=True).stdout)
    error = re.sub(rb"\s", b"", subprocess.run(wine.command("--seed", "x"), env=wine.env,
                                                capture_output=True).stderr)
    wanted = help_text + help_text + error + b"velmor-ended-with-2"
    if shown != wanted:
        fail(f"the console shows {shown!r} (blanks left out), not {wanted!r}")


def main():
    exe = sys.argv[1]
    wine = Wine(exe)
    try:
        with tempfile.TemporaryDirectory() as folder:
            test_launcher(wine, folder)
        print("PASS: console launcher")
    except SystemExit:
        print("FAILED: console launcher")
        sys.exit(1)
    finally:
        wine.stop()
        remove_locales()


if __name__ == "__main__":
    main()
