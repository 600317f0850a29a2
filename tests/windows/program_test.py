#!/usr/bin/env python3
"""velmor.exe under wine, on a virtual X server of its own, driven by real key presses as the Linux
program is (tests/e2e): the program imports only Windows' own libraries, carries a manifest and
version information, and prints its help where it was started from, in a console in every letter;
Ctrl+C in that console and closing it leave the program running; paths of any letters reach the
score file; a player who may make no file at the root of C: has the first game recorded in the
application data folder with the records of an old c:\\Velmor.dat; the menu and the game window
open at the layouts' places and sizes; a seeded game played to its end records the same bytes as
the Linux program's for the same keys; the quit question ends the program without writing; a
damaged score file is kept beside and told; two copies recording into one file at once keep both
records. Screenshots of the windows are left in the build tree's screenshots/ folder.

The file's checks are in executable_test.py, the command line's and the console's in
console_test.py, the paths' and the installer's in folders_test.py; this runner plays the games
and runs them all, each in turn, on one server and in one wine prefix.

Usage: program_test.py PATH_TO_VELMOR_EXE PATH_TO_LINUX_VELMOR, with tests/support on PYTHONPATH
and VELMOR_LAYOUT naming the layout.json of the Linux program's build (tests/support/layout.py)."""

import os
import re
import shutil
import subprocess
import sys

import console_test
import executable_test
import folders_test
from desktop_driver import (ICON_SIZES, Wine, coloured_cells, ends_soon, fail, file_state, key,
                            play_until_lost, run_under_wine, screen_pixels, screenshot, stopped,
                            wait_for, wait_for_menu, windows_in, xdotool)
from layout import FAST_OPTION, GAME_PLACE, GAME_SIZE, MENU, MENU_PLACE, MENU_SIZE

SEED = "5"
_TEXT1 = MENU["controls"]["Text1"]["place"]
_IMAGE1 = MENU["controls"]["Image1"]["place"]
# Inside the name box, from the menu's client area.
NAME_BOX = (_TEXT1["x"] + _TEXT1["width"] // 4, _TEXT1["y"] + _TEXT1["height"] // 2)
# Inside the menu's picture near its top-left corner, left of where the game window stands.
PICTURE = (_IMAGE1["x"] + 4, _IMAGE1["y"] + 12)
RECORD = re.compile(rb" 0 \r\n 0 \r\n 2 \r\n(Ana|Bia)\r\n ([1-9][0-9]*0) \r\n(Ana|Bia)\r\n \2 \r\n")


class Linux:
    def __init__(self, program):
        self.program = os.path.abspath(program)
        self.env = dict(os.environ)
        self.icon_sizes = ICON_SIZES
        self.rest = (5, 5)  # off every window: the keys reach the program by its focus alone
        self.click_in_front = False

    def command(self, *arguments):
        return [self.program, *arguments]

    @staticmethod
    def path(unix_path):
        return unix_path


def painted(area):
    """Whether a window's area (x, y, width, height) shows its drawing: wine maps a window a
    moment before it paints it, and until then the screen shows it black."""
    width, pixels = screen_pixels()
    x, y, area_width, area_height = area
    samples = [pixels[((y + area_height * row // 8) * width + x + area_width * column // 8) * 3:][:3]
               for row in range(1, 8) for column in range(1, 8)]
    return sum(sample != b"\0\0\0" for sample in samples) > len(samples) // 2


def launch(program, score_file):
    return subprocess.Popen(program.command("--seed", SEED, "--score-file",
                                            program.path(score_file)), env=program.env)


def rest_pointer(program):
    """The pointer where the program's keys reach it; the program brought in front if it needs
    that."""
    click = ["click", "1"] if program.click_in_front else []
    xdotool("mousemove", *map(str, program.rest), *click)


def choose_fast_game(program, name, start=True):
    """From the menu that has the keyboard: the player's name, "Rápido", and the game starts
    unless told not to."""
    rest_pointer(program)
    xdotool("type", name)
    xdotool("mousemove", str(MENU_PLACE[0] + FAST_OPTION[0]), str(MENU_PLACE[1] + FAST_OPTION[1]),
            "click", "1", "mousemove", *map(str, program.rest))
    if start:
        key("Return")


def played_game(program, screen, score_file, shots=None):
    """One fast game of the seed dropped piece by piece to its end; the score file's bytes."""
    game = launch(program, score_file)
    try:
        wait_for_menu(screen)
        if shots:
            wait_for(lambda: painted(MENU_PLACE + MENU_SIZE), 10, "the menu's drawing")
            screenshot(shots, "menu")
        choose_fast_game(program, "Ana")
        found = wait_for(lambda: game_window_alone(screen), 20, "the game window")
        if found[1] != GAME_PLACE:
            fail(f"the game window's client area stands at {found[1]}, not at {GAME_PLACE}")
        if shots:
            # The first piece alone in the well: the well is painted, not the menu's old pixels.
            wait_for(lambda: len(coloured_cells()) == 4, 10, "the first piece")
            screenshot(shots, "game")
        play_until_lost(screen, game, program.icon_sizes, not program.click_in_front)
        scores = wait_for(lambda: file_state(score_file), 5, "the score file")[0]
        if shots:
            quit_question(program, screen, game, shots)
        return scores
    finally:
        stopped(game)


def game_window_alone(screen):
    """The game window once the menu's has gone: under wine the menu's window leaves a moment
    after the game's comes, and until then the screen still shows the menu."""
    found = screen.window_of_size(GAME_SIZE)
    return found if found and screen.window_of_size(MENU_SIZE) is None else None


def quit_question(program, screen, game, shots):
    """Closing the next game asks first; Enter answers Yes, which ends the program unwritten."""
    rest_pointer(program)
    key("Return")
    window_id = wait_for(lambda: game_window_alone(screen), 20, "the next game")[0]
    screen.ask_to_close(window_id)
    wait_for(lambda: set(screen.velmor_windows()) - {window_id}, 10, "the quit question")
    screenshot(shots, "question")
    key("Return")
    ends_soon(game, "the quit question was answered Yes")


def test_languages(wine, linux):
    """The program speaks Windows' display language where it has it, English where it has not;
    the variables a Unix desktop would set are not Windows' way, and are not read."""
    def help_text(program, env):
        done = subprocess.run(program.command("--help"), env=env, capture_output=True, check=True)
        return re.sub(rb"\n  [^\n]*Velmor\.dat\r?\n$", b"\n", done.stdout.replace(b"\r\n", b"\n"))
    for windows, speaks in (("en_US.UTF-8", "en_US.UTF-8"), ("de_DE.UTF-8", "en_US.UTF-8"),
                            ("pt_BR.UTF-8", "pt_BR.UTF-8")):
        # LANGUAGE asks for the other language, as a stray variable could.
        other = "en" if speaks.startswith("pt") else "pt"
        got = help_text(wine, dict(wine.env, LANGUAGE=other, **windows_in(windows)))
        wanted = help_text(linux, dict(linux.env, LANG=speaks, LANGUAGE="", LC_ALL=""))
        if got != wanted:
            fail(f"velmor.exe on a Windows in {windows} prints {got!r}, not {wanted!r}")


def test_windows_and_record(wine, linux, screen, folder, shots):
    """The same seed and keys record the same bytes on Linux and on Windows."""
    on_linux = played_game(linux, screen, os.path.join(folder, "linux.dat"))
    on_windows = played_game(wine, screen, os.path.join(folder, "windows.dat"), shots)
    if on_windows != on_linux:
        fail(f"velmor.exe recorded {on_windows!r}, the Linux program {on_linux!r}")


def test_damaged_file(wine, screen, folder, shots):
    """A damaged file is copied to .bak and told as the menu opens; a game's record then goes into
    the file anew."""
    score_file = os.path.join(folder, "damaged.dat")
    damaged = b"not a score table\r\n\xff\x00\r\n"
    with open(score_file, "wb") as file:
        file.write(damaged)
    game = launch(wine, score_file)
    try:
        box = wait_for(lambda: next((window_id for window_id, size in screen.velmor_windows().items()
                                     if size[2:] not in (MENU_SIZE, GAME_SIZE)), None), 20,
                       "the damaged file to be told")
        wait_for(lambda: painted(screen.velmor_windows()[box]), 10, "the message's drawing")
        screenshot(shots, "damaged")
        xdotool("mousemove", "--window", str(box), "5", "5")
        key("Return")
        with open(score_file + ".bak", "rb") as file:
            if file.read() != damaged:
                fail("the damaged file's copy does not hold its bytes")
        wait_for(lambda: len(screen.velmor_windows()) == 1, 10, "the menu alone")
        # With no window manager, a click gives the menu the keyboard back.
        xdotool("mousemove", str(MENU_PLACE[0] + NAME_BOX[0]), str(MENU_PLACE[1] + NAME_BOX[1]),
                "click", "1")
        choose_fast_game(wine, "Ana")
        play_until_lost(screen, game, wine.icon_sizes, menu_takes_keyboard=False)
        scores = wait_for(lambda: (lambda state: state and state[0] != damaged and state[0])(
            file_state(score_file)), 5, "the record in the score file")
        if not re.fullmatch(rb" 0 \r\n 0 \r\n 1 \r\nAna\r\n [1-9][0-9]*0 \r\n", scores):
            fail(f"after the damaged file the score file holds {scores!r}")
    finally:
        stopped(game)


def menus(screen):
    """The menu windows shown, by their ids."""
    return [window_id for window_id, size in screen.velmor_windows().items()
            if size[2:] == MENU_SIZE]


def test_two_copies(wine, screen, folder):
    """Two copies of the program end their games together into one file: both records stay."""
    score_file = os.path.join(folder, "shared.dat")
    first = launch(wine, score_file)
    second = None
    try:
        wait_for_menu(screen)
        choose_fast_game(wine, "Ana", start=False)
        second = launch(wine, score_file)
        wait_for(lambda: len(menus(screen)) == 2, 20, "the second copy's menu")
        choose_fast_game(wine, "Bia")
        # The first copy's menu, left alone, is brought forward by a click on its picture, where
        # the second copy's game window does not cover it, and starts its game; gravity alone then
        # ends both games.
        wait_for(lambda: len(menus(screen)) == 1, 20, "the second copy's game")
        xdotool("mousemove", str(MENU_PLACE[0] + PICTURE[0]), str(MENU_PLACE[1] + PICTURE[1]),
                "click", "1")
        key("Return")
        wait_for(lambda: not menus(screen), 20, "both games")
        wait_for(lambda: len(menus(screen)) == 2 and screen.window_of_size(GAME_SIZE) is None, 120,
                 "both games to end")
        scores = wait_for(lambda: (lambda state: state and RECORD.fullmatch(state[0]))(
            file_state(score_file)), 10, "both records in the score file")
        if {scores.group(1), scores.group(3)} != {b"Ana", b"Bia"}:
            fail(f"the score file holds {scores.group(0)!r}, not both records")
    finally:
        stopped(first)
        if second is not None:
            stopped(second)


def test_standard_user(exe, screen):
    """A player who may make no file at the root of C: and whose records are still in
    c:\\Velmor.dat: nothing is told at start, the first game is recorded in the player's own
    application data folder with the old records, and c:\\Velmor.dat stays as it was."""
    player = Wine(exe, as_player=True)
    drive_c = os.path.dirname(player.former_score_file)
    former = b" 0 \r\n 0 \r\n 1 \r\nBia\r\n 9990 \r\n"
    os.chmod(drive_c, 0o755)
    with open(player.former_score_file, "wb") as file:
        file.write(former)
    shutil.rmtree(player.default_folder, ignore_errors=True)
    # The root of C: takes no new file from the player, as on Windows since Vista.
    os.chmod(drive_c, 0o555)
    game = subprocess.Popen(player.command("--seed", SEED), env=player.env)
    try:
        wait_for_menu(screen)
        if len(screen.velmor_windows()) != 1:
            fail("the program told something at start")
        choose_fast_game(player, "Ana")
        play_until_lost(screen, game, player.icon_sizes, menu_takes_keyboard=False)
        new_file = os.path.join(player.default_folder, "Velmor.dat")
        scores = wait_for(lambda: file_state(new_file), 5, "the record in the new place")[0]
        if not re.fullmatch(rb" 0 \r\n 0 \r\n 2 \r\nBia\r\n 9990 \r\nAna\r\n [1-9][0-9]*0 \r\n",
                            scores):
            fail(f"the player's first game recorded {scores!r}")
        if file_state(player.former_score_file)[0] != former:
            fail("c:\\Velmor.dat changed")
    finally:
        stopped(game)
        os.chmod(drive_c, 0o755)
        player.stop()


def test_unwritable_folder(exe, screen):
    """A score folder that takes no file from the player (one made read-only for them, say) is
    told at start, before a game is played for a record that could not be kept."""
    player = Wine(exe, as_player=True)
    shutil.rmtree(player.default_folder, ignore_errors=True)
    os.makedirs(player.default_folder)
    os.chmod(player.default_folder, 0o555)
    game = subprocess.Popen(player.command(), env=player.env)
    try:
        wait_for_menu(screen)
        wait_for(lambda: len(screen.velmor_windows()) == 2, 20, "the folder to be told")
        if os.listdir(player.default_folder):
            fail(f"the program left {os.listdir(player.default_folder)} in the folder")
    finally:
        stopped(game)
        shutil.rmtree(player.default_folder, ignore_errors=True)
        player.stop()


def main():
    exe, linux_program = sys.argv[1:3]
    shots = os.path.join(os.path.dirname(os.path.abspath(exe)), "screenshots")
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)

    def cases(wine, screen, folder):
        linux = Linux(linux_program)
        return [("imports", lambda: executable_test.test_imports(exe, wine)),
                ("resources", lambda: executable_test.test_resources(exe, linux)),
                ("command line", lambda: console_test.test_command_line(wine, linux)),
                ("console", lambda: console_test.test_console(wine)),
                ("console closed", lambda: console_test.test_console_closed(wine, screen, folder)),
                ("paths", lambda: folders_test.test_paths(wine, screen, folder)),
                ("standard user", lambda: test_standard_user(exe, screen)),
                ("unwritable folder", lambda: test_unwritable_folder(exe, screen)),
                ("installer", lambda: folders_test.test_installer(exe, wine, screen, folder)),
                ("languages", lambda: test_languages(wine, linux)),
                ("windows and record",
                 lambda: test_windows_and_record(wine, linux, screen, folder, shots)),
                ("damaged file", lambda: test_damaged_file(wine, screen, folder, shots)),
                ("two copies", lambda: test_two_copies(wine, screen, folder))]

    run_under_wine(exe, cases)


if __name__ == "__main__":
    main()
