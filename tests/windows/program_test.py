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

Usage: program_test.py PATH_TO_VELMOR_EXE PATH_TO_LINUX_VELMOR, with VELMOR_LAYOUT naming the
layout.json of the Linux program's build (tests/e2e/layout.py)."""

import getpass
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from xml.etree import ElementTree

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


# An account of no privilege, for the player who may not write everywhere.
PLAYER_ID = 65534


class Wine:
    """velmor.exe in a wine prefix of the build tree's own, made at the first run, on a Windows
    that speaks Portuguese; with as_player, in a prefix of its own for an account of no
    privilege (when the tests run as the administrator, who may write anywhere)."""

    def __init__(self, exe, as_player=False):
        self.exe = os.path.abspath(exe)
        self.env = {name: value for name, value in os.environ.items()
                    if name not in ("LANG", "LANGUAGE", "LC_MESSAGES", "TMPDIR")}
        prefix = os.path.join(os.path.dirname(self.exe), "wine-player" if as_player else "wine")
        self.env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        **windows_in("pt_BR.UTF-8"))
        self.account = []
        user = getpass.getuser()
        if as_player and os.geteuid() == 0:
            self.account = ["setpriv", f"--reuid={PLAYER_ID}", f"--regid={PLAYER_ID}",
                            "--clear-groups"]
            user = "nobody"
            os.makedirs(prefix, exist_ok=True)
            os.chown(prefix, PLAYER_ID, PLAYER_ID)
            os.chmod(LOCALES, 0o755)
            self.env.update(HOME=prefix, XDG_CACHE_HOME=os.path.join(prefix, "cache"))
        # The player's own application data folder, as the program names it and on this machine.
        drive_c = os.path.join(prefix, "drive_c")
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
            subprocess.run([*self.account, "wineboot", "--init"], env=quiet, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run([*self.account, "wineserver", "-w"], env=quiet, check=True)

    def command(self, *arguments):
        return [*self.account, "wine", self.exe, *arguments]

    @staticmethod
    def path(unix_path):
        """A file of this machine as the program sees it, on wine's drive Z:."""
        return "Z:" + unix_path.replace("/", "\\")

    def stop(self):
        subprocess.run([*self.account, "wineserver", "-k"], env=self.env, check=False)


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


def resources(exe):
    """The program's resources as Windows finds them in its file: {type: [bytes, ...]}."""
    with open(exe, "rb") as file:
        data = file.read()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    count, optional = struct.unpack_from("<H", data, header + 6)[0], struct.unpack_from(
        "<H", data, header + 20)[0]
    sections = [struct.unpack_from("<8sIIII", data, header + 24 + optional + 40 * index)
                for index in range(count)]
    _, _, address, _, start = next(section for section in sections
                                   if section[0].rstrip(b"\0") == b".rsrc")

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", data, start + offset + 12)
        return [struct.unpack_from("<II", data, start + offset + 16 + 8 * n)
                for n in range(named + numbered)]
    found = {}
    for kind, names in entries(0):
        for _, languages in entries(names & 0x7FFFFFFF):
            for _, leaf in entries(languages & 0x7FFFFFFF):
                place, size = struct.unpack_from("<II", data, start + leaf)
                found.setdefault(kind, []).append(data[start + place - address:][:size])
    return found


MANIFEST, VERSION_INFO = 24, 16
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def test_resources(exe, linux):
    """A manifest that Windows honours and version information that it shows in the file's
    properties, of the release the Linux program names."""
    found = resources(exe)
    if len(found.get(MANIFEST, [])) != 1 or len(found.get(VERSION_INFO, [])) != 1:
        fail(f"velmor.exe holds {len(found.get(MANIFEST, []))} manifests and "
             f"{len(found.get(VERSION_INFO, []))} version informations, not one of each")
    elements = list(ElementTree.fromstring(found[MANIFEST][0]).iter())
    named = {element.tag.split("}")[-1]: element for element in elements}
    identities = {(element.get("name"), element.get("version")) for element in elements
                  if element.tag.endswith("assemblyIdentity")}
    settings = {
        "per-monitor DPI awareness": named["dpiAwareness"].text == "PerMonitorV2",
        "long paths": named["longPathAware"].text == "true",
        "common controls 6": ("Microsoft.Windows.Common-Controls", "6.0.0.0") in identities,
        "Windows 10 and 11": any(element.get("Id") == WINDOWS_10 for element in elements
                                 if element.tag.endswith("supportedOS")),
        "no elevation": named["requestedExecutionLevel"].get("level") == "asInvoker",
    }
    missing = [setting for setting, held in settings.items() if not held]
    if missing:
        fail(f"the manifest lacks {missing}")
    version = subprocess.run(linux.command("--version"), capture_output=True, text=True,
                             check=True).stdout.split()[1]
    text = found[VERSION_INFO][0].decode("utf-16-le", errors="replace")
    strings = dict(re.findall(r"([A-Za-z]+)\0+([^\0]+)\0", text))
    wanted = {"ProductName": "Velmor", "FileDescription": "Velmor", "ProductVersion": version,
              "FileVersion": version, "OriginalFilename": "velmor.exe"}
    if any(strings.get(name) != value for name, value in wanted.items()) or not strings.get(
            "CompanyName") or strings["CompanyName"] not in strings.get("LegalCopyright", ""):
        fail(f"the version information holds {strings}, not {wanted} with a publisher and its "
             "copyright")


def shown_in_console(wine, *command):
    """What a command prompt in a console of its own (a terminal here) shows while it runs the
    command, up to 30 s, without the terminal's controls and blanks (the console draws blanks as
    cursor moves); None when the prompt did not end."""
    process, terminal = pty.fork()
    if process == 0:
        os.execvpe("wine", ["wine", "cmd", "/c", *command], wine.env)
    shown, ended = b"", False
    deadline = time.monotonic() + 30
    while not ended and time.monotonic() < deadline:
        if select.select([terminal], [], [], 0.1)[0]:
            try:
                shown += os.read(terminal, 4096)
            except OSError:  # every program has let the terminal go
                pass
        ended = os.waitpid(process, os.WNOHANG)[0] != 0
    if not ended:
        os.kill(process, signal.SIGKILL)
        os.waitpid(process, 0)
    os.close(terminal)
    return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\s", b"", shown) if ended else None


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
    subprocess.run(["xdotool", "mousemove", *map(str, CONSOLE_SPOT), "click", "1"], check=True)
    for typed in keys:
        subprocess.run(["xdotool", *typed], check=True)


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


def test_paths(wine, screen, folder):
    """Paths of letters no ANSI code page holds, through --score-file and VELMOR_SCORE_FILE: the
    program reads the file where the player named it (a damaged one is copied aside there)."""
    named = [os.path.join(folder, "Łódź", "Euro€", "Velmor.dat"),
             os.path.join(folder, "Ñandú", "Ωmega ĳ", "Velmor.dat")]
    for path in named:
        os.makedirs(os.path.dirname(path))
        with open(path, "wb") as file:
            file.write(b"damaged\r\n")
    games = [subprocess.Popen(wine.command("--score-file", wine.path(named[0])), env=wine.env),
             subprocess.Popen(wine.command(), env=dict(wine.env,
                                                       VELMOR_SCORE_FILE=wine.path(named[1])))]
    try:
        wait_for(lambda: all(os.path.exists(path + ".bak") for path in named), 30,
                 f"the damaged files' copies beside {named}")
        strays = [name for name in os.listdir(folder) if name not in ("Łódź", "Ñandú")]
        if strays:
            fail(f"the program made {strays} beside the folders it was given")
    finally:
        for game in games:
            stopped(game)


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


UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"


def listed_programs(wine):
    """The system's list of programs that the player may remove, as each entry's values."""
    listing = subprocess.run(["wine", "reg", "query", UNINSTALL, "/s"], env=wine.env,
                             capture_output=True, text=True).stdout
    programs = []
    for line in listing.splitlines():
        if line.startswith("HKEY_"):
            programs.append({})
        elif programs and (value := re.match(r"\s+(\S+)\s+REG_\w+\s+(.*?)\r?$", line)):
            programs[-1][value[1]] = value[2]
    return programs


def test_installer(exe, wine, screen, folder):
    """velmor-setup.exe installs for the player alone without asking for elevation: the program,
    a Start-menu entry and an entry in the list of programs; the installed program starts; the
    uninstaller removes all of it silently and leaves the player's records."""
    setup = os.path.join(os.path.dirname(os.path.abspath(exe)), "velmor-setup.exe")
    drive_c = os.path.dirname(wine.former_score_file)
    user_folder = os.path.join(drive_c, "users", getpass.getuser(), "AppData")
    installed = os.path.join(user_folder, "Local", "Programs", "Velmor")
    entry = os.path.join(user_folder, "Roaming", "Microsoft", "Windows", "Start Menu",
                         "Programs", "Velmor.lnk")
    records = os.path.join(wine.default_folder, "Velmor.dat")
    os.makedirs(wine.default_folder, exist_ok=True)
    with open(records, "wb") as file:
        file.write(b" 1 \r\n 0 \r\n 0 \r\nAna\r\n 10 \r\n")
    try:
        subprocess.run(["wine", setup, "/S"], env=wine.env, check=True)
        listed = [values for values in listed_programs(wine)
                  if values.get("DisplayName") == "Velmor"]
        if sorted(os.listdir(installed)) != ["uninstall.exe", "velmor.com",
                                             "velmor.exe"] or not os.path.isfile(
                entry) or len(listed) != 1:
            fail(f"the installer put {os.listdir(installed)} in place, a Start-menu entry: "
                 f"{os.path.isfile(entry)}, listed as {listed}")
        game = subprocess.Popen(["wine", os.path.join(installed, "velmor.exe"), "--score-file",
                                 wine.path(os.path.join(folder, "installed.dat"))], env=wine.env)
        try:
            screen.ask_to_close(wait_for_menu(screen))
            ends_soon(game, "the installed program's menu was closed")
        finally:
            stopped(game)
        uninstaller, quiet = re.fullmatch(r'"([^"]+)" (.+)',
                                          listed[0]["QuietUninstallString"]).groups()
        subprocess.run(["wine", uninstaller, quiet], env=wine.env, check=True)
        wait_for(lambda: not os.path.exists(installed), 20, "the uninstaller to remove the program")
        if os.path.exists(entry) or any(values.get("DisplayName") == "Velmor"
                                        for values in listed_programs(wine)):
            fail("the uninstaller left the Start-menu entry or the listed program")
        if file_state(records)[0] != b" 1 \r\n 0 \r\n 0 \r\nAna\r\n 10 \r\n":
            fail("the uninstaller touched the player's records")
    finally:
        shutil.rmtree(wine.default_folder, ignore_errors=True)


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
                     ("resources", lambda: test_resources(exe, linux)),
                     ("command line", lambda: test_command_line(wine, linux)),
                     ("console", lambda: test_console(wine)),
                     ("console closed", lambda: test_console_closed(wine, screen, folder)),
                     ("paths", lambda: test_paths(wine, screen, folder)),
                     ("standard user", lambda: test_standard_user(exe, screen)),
                     ("unwritable folder", lambda: test_unwritable_folder(exe, screen)),
                     ("installer", lambda: test_installer(exe, wine, screen, folder)),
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
