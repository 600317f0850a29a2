"""velmor.exe's command line and console under wine: --help and --version as on Linux, the help
shown whole in a console, and Ctrl+C and exit in the console it was started from leaving the game
running. Run by program_test.py."""

import os
import re
import subprocess
import time

from desktop_driver import (ends_soon, fail, shown_in_console, stopped, wait_for, wait_for_menu,
                            xdotool)
from layout import MENU_PLACE, MENU_SIZE

def test_command_line(wine, linux):
    """--help and --version as on Linux, the default score file in the player's application data
    folder; a mistake is told and ends the program with 2."""
    def run(program, *arguments):
        done = subprocess.run(program.command(*arguments), env=program.env, capture_output=True)
        return done.returncode, done.stdout.replace(b"\r\n", b"\n"), done.stderr.replace(b"\r\n",
                                                                                        b"\n")
    linux_help = run(linux, "--help")
    expected = re.sub(rb"\n  [^\n]*Velmor\.dat\n$",
                      lambda _: b"\n  " + wine.default_score_file.encode() + b"\n", linux_help[1])
    for arguments, wanted in ((["--help"], (0, expected, b"")),
                              (["--version"], run(linux, "--version")),
                              (["--seed", "x"], run(linux, "--seed", "x"))):
        got = run(wine, *arguments)
        if got != wanted:
            fail(f"velmor.exe {' '.join(arguments)} gives {got}, not {wanted}")

def test_console(wine):
    """The help in a console shows every letter as written, whatever the console's code page,
    and as the bytes go into a file."""
    shown = shown_in_console(wine, wine.path(wine.exe), "--help")
    redirected = subprocess.run(wine.command("--help"), env=wine.env, capture_output=True,
                                check=True).stdout
    if shown is None or re.sub(rb"\s", b"", redirected) not in shown:
        fail(f"velmor.exe --help shows {shown!r} in a console (blanks left out), not "
             f"{redirected!r}")


# A spot of the console window that the menu window does not cover: keys go where the pointer is.
CONSOLE_SPOT = (MENU_PLACE[0] + MENU_SIZE[0] // 2, MENU_PLACE[1] // 2)


def console_windows():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "cmd"],
                           capture_output=True, text=True)
    return found.stdout.split()


def type_into_console(*keys):
    xdotool("mousemove", *map(str, CONSOLE_SPOT), "click", "1")
    for typed in keys:
        xdotool(*typed)


def test_console_closed(wine, screen, folder):
    """Ctrl+C in the console the program was started from, and closing that console, leave the
    game running: the program asks before it ends."""
    console = subprocess.Popen(["wineconsole", "cmd"], env=wine.env)
    try:
        wait_for(console_windows, 20, "the console window")
        score_file = wine.path(os.path.join(folder, "console.dat"))
        type_into_console(["type", f'"{wine.path(wine.exe)}" --score-file "{score_file}"'],
                          ["key", "Return"])
        menu = wait_for_menu(screen)
        type_into_console(["key", "ctrl+c"])
        time.sleep(2)
        if menu not in screen.velmor_windows():
            fail("Ctrl+C in the console ended the program")
        type_into_console(["type", "exit"], ["key", "Return"])
        ends_soon(console, "exit was typed in the console")
        time.sleep(2)
        if menu not in screen.velmor_windows():
            fail("closing the console ended the program")
        screen.ask_to_close(menu)
    finally:
        stopped(console)
