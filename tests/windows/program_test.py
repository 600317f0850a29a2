#!/usr/bin/env python3
"""velmor.exe under wine, on a virtual X server of its own, driven by real key presses as the
Linux program is (tests/e2e): the program imports only Windows' own libraries and prints its help
where it was started from; the menu and the game window open at the layouts' places and sizes; a
seeded game played to its end records the same bytes as the Linux program's for the same keys; the
quit question ends the program without writing; a damaged score file is kept beside and told; two
copies recording into one file at once keep both records. Screenshots of the windows are left in
the build tree's screenshots/ folder.

Usage: program_test.py PATH_TO_VELMOR_EXE PATH_TO_LINUX_VELMOR, with VELMOR_LAYOUT naming the
layout.json of the Linux program's build (tests/e2e/layout.py)."""

import getpass
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from game_window_test import (Screen, coloured_cells, ends_soon, fail, key,  # noqa: E402
                              screen_pixels, wait_for)
from layout import FAST_OPTION, GAME_PLACE, GAME_SIZE, MENU, MENU_PLACE, MENU_SIZE  # noqa: E402
from menu_test import ICON_SIZES, file_state, play_until_lost, wait_for_menu  # noqa: E402

SEED = "5"
_TEXT1 = MENU["controls"]["Text1"]["place"]
_IMAGE1 = MENU["controls"]["Image1"]["place"]
# Inside the name box, from the menu's client area.
NAME_BOX = (_TEXT1["x"] + _TEXT1["width"] // 4, _TEXT1["y"] + _TEXT1["height"] // 2)
# Inside the menu's picture near its top-left corner, left of where the game window stands.
PICTURE = (_IMAGE1["x"] + 4, _IMAGE1["y"] + 12)
# The libraries a mingw-w64 build would otherwise need beside it.
COMPILER_LIBRARIES = {"libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"}
API_SET = re.compile(r"(api|ext)-ms-win-[a-z0-9-]+\.dll$", re.IGNORECASE)
# Windows asks a window for its icon at two sizes, the title bar's and the task switcher's.
WINDOWS_ICON_SIZES = {(16, 16), (32, 32)}
RECORD = re.compile(rb" 0 \r\n 0 \r\n 2 \r\n(Ana|Bia)\r\n ([1-9][0-9]*0) \r\n(Ana|Bia)\r\n \2 \r\n")


# Wine takes the Windows display language from the locale it starts in, which it looks up among
# the system's; the test makes the few it needs in a folder of its own.
LOCALES = tempfile.mkdtemp(prefix="velmor-locales-")


def windows_in(locale):
    """The variables that start wine as a Windows whose display language is the locale's, with
    none of the variables a Unix desktop names its languages by: Windows has none."""
    folder = os.path.join(LOCALES, locale)
    if not os.path.isdir(folder):
        language = locale.split(".")[0]
        subprocess.run(["localedef", "-i", language, "-f", "UTF-8", folder], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return {"LOCPATH": LOCALES, "LC_ALL": locale}


class Wine:
    """velmor.exe in a wine prefix of the build tree's own, made at the first run, on a Windows
    that speaks Portuguese."""

    def __init__(self, exe):
        self.exe = os.path.abspath(exe)
        self.env = {name: value for name, value in os.environ.items()
                    if name not in ("LANG", "LANGUAGE", "LC_MESSAGES", "TMPDIR")}
        self.env.update(WINEPREFIX=os.path.join(os.path.dirname(self.exe), "wine"),
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        **windows_in("pt_BR.UTF-8"))
        # The player's own application data folder, as the program names it and on this machine.
        drive_c = os.path.join(self.env["WINEPREFIX"], "drive_c")
        user = getpass.getuser()
        self.default_score_file = f"C:\\users\\{user}\\AppData\\Roaming\\Velmor\\Velmor.dat"
        self.default_folder = os.path.join(drive_c, "users", user, "AppData", "Roaming", "Velmor")
        self.former_score_file = os.path.join(drive_c, "Velmor.dat")
        self.icon_sizes = WINDOWS_ICON_SIZES
        # Wine leaves the keyboard focus to a window manager: with none, X gives the keys to the
        # window under the pointer, and wine passes them on to the window its program has active,
        # when that program is the one in front. The pointer rests on a bare spot of the menu that
        # the game window covers too, and a click there brings the program in front.
        self.rest = (MENU_PLACE[0] + 275, MENU_PLACE[1] + 175)
        self.click_in_front = True
        if not os.path.exists(os.path.join(self.env["WINEPREFIX"], "system.reg")):
            quiet = {k: v for k, v in self.env.items() if k != "DISPLAY"}
            subprocess.run(["wineboot", "--init"], env=quiet, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=quiet, check=True)

    def command(self, *arguments):
        return ["wine", self.exe, *arguments]

    @staticmethod
    def path(unix_path):
        """A file of this machine as the program sees it, on wine's drive Z:."""
        return "Z:" + unix_path.replace("/", "\\")

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, check=False)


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


def start_display():
    """An Xvfb of the test's own; DISPLAY names it from then on."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-noreset", "-nolisten", "tcp",
                               "-screen", "0", "800x600x24"], pass_fds=(write,),
                              stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            fail("Xvfb ended before naming its display")
        number += chunk
    os.close(read)
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    return server


def screenshot(folder, name):
    subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], check=True)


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


def stopped(process):
    if process.poll() is None:
        process.kill()
        process.wait()


def rest_pointer(program):
    """The pointer where the program's keys reach it; the program brought in front if it needs
    that."""
    click = ["click", "1"] if program.click_in_front else []
    subprocess.run(["xdotool", "mousemove", *map(str, program.rest), *click], check=True)


def choose_fast_game(program, name, start=True):
    """From the menu that has the keyboard: the player's name, "Rápido", and the game starts
    unless told not to."""
    rest_pointer(program)
    subprocess.run(["xdotool", "type", name], check=True)
    subprocess.run(["xdotool", "mousemove", str(MENU_PLACE[0] + FAST_OPTION[0]),
                    str(MENU_PLACE[1] + FAST_OPTION[1]), "click", "1", "mousemove",
                    *map(str, program.rest)], check=True)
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


def test_imports(exe, wine):
    """Static and stripped: every library imported is one of Windows' own."""
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True,
                          text=True, check=True).stdout
    imported = re.findall(r"DLL Name: (\S+)", dump)
    system = {name.lower() for name in
              os.listdir(os.path.join(wine.env["WINEPREFIX"], "drive_c/windows/system32"))}
    # An API set (api-ms-win-...) is a name Windows' loader maps onto its own libraries: no file.
    foreign = [name for name in imported
               if (name.lower() not in system and not API_SET.match(name))
               or name.lower() in COMPILER_LIBRARIES]
    if not imported or foreign:
        fail(f"velmor.exe imports {imported}; not Windows' own: {foreign}")
    symbols = subprocess.run(["x86_64-w64-mingw32-nm", exe], capture_output=True, text=True)
    if "no symbols" not in symbols.stderr:
        fail("velmor.exe keeps its symbol table")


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
        subprocess.run(["xdotool", "mousemove", "--window", str(box), "5", "5"], check=True)
        key("Return")
        with open(score_file + ".bak", "rb") as file:
            if file.read() != damaged:
                fail("the damaged file's copy does not hold its bytes")
        wait_for(lambda: len(screen.velmor_windows()) == 1, 10, "the menu alone")
        # With no window manager, a click gives the menu the keyboard back.
        subprocess.run(["xdotool", "mousemove", str(MENU_PLACE[0] + NAME_BOX[0]),
                        str(MENU_PLACE[1] + NAME_BOX[1]), "click", "1"], check=True)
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
        subprocess.run(["xdotool", "mousemove", str(MENU_PLACE[0] + PICTURE[0]),
                        str(MENU_PLACE[1] + PICTURE[1]), "click", "1"], check=True)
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


def main():
    exe, linux_program = sys.argv[1:3]
    shots = os.path.join(os.path.dirname(os.path.abspath(exe)), "screenshots")
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    server = start_display()
    wine = Wine(exe)
    linux = Linux(linux_program)
    passed, failed = 0, 0
    try:
        screen = Screen()
        with tempfile.TemporaryDirectory() as folder:
            tests = [("imports", lambda: test_imports(exe, wine)),
                     ("command line", lambda: test_command_line(wine, linux)),
                     ("languages", lambda: test_languages(wine, linux)),
                     ("windows and record", lambda: test_windows_and_record(
                         wine, linux, screen, folder, shots)),
                     ("damaged file", lambda: test_damaged_file(wine, screen, folder, shots)),
                     ("two copies", lambda: test_two_copies(wine, screen, folder))]
            for name, test in tests:
                try:
                    test()
                    print(f"PASS: {name}")
                    passed += 1
                except SystemExit:
                    print(f"FAILED: {name}")
                    failed += 1
                wait_for(lambda: not screen.velmor_windows(), 10, "the windows to go")
    finally:
        wine.stop()
        server.terminate()
        server.wait()
        shutil.rmtree(LOCALES, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
