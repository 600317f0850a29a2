"""The real program on a virtual X server, as the end-to-end tests, the Windows test and the
benchmark drive it: a server of their own, its top-level windows found and closed as a window
manager would, the screen read from a screenshot, keys and the pointer through xdotool, waiting
with a bound, and the menu and a game played to its end; and the Windows program under wine, in
a prefix of its own, and what a console shows of it. The places and sizes come from layout.py,
the texts from window_texts.py, beside this module.

The runner puts this folder on PYTHONPATH (ctest and the Makefile do)."""

import fcntl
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
import termios
import time

from Xlib import X, display, protocol

from layout import GAME, GAME_PLACE, GAME_SIZE, MENU_PLACE, MENU_SIZE, square_at
from window_texts import TITLE

# The sizes of the pictures in the icon of each of the program's windows on Linux.
ICON_SIZES = {(size, size) for size in (16, 22, 24, 32, 48, 64, 128, 256)}
# Windows asks a window for its icon at two sizes, the title bar's and the task switcher's.
WINDOWS_ICON_SIZES = {(16, 16), (32, 32)}
# Where Windows lists the programs that the player may remove.
UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(condition, timeout, what, poll=0.02):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(poll)
    fail("timed out waiting for " + what)


def ends_soon(process, what):
    """Fails unless the program ends, with exit code 0, within 5 s of what was done."""
    try:
        code = process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        fail(f"the program goes on after {what}")
    if code != 0:
        fail(f"the program ended with exit code {code} after {what}")


def start_xvfb(screen="800x600x24"):
    """An Xvfb of the caller's own, on the first free display; DISPLAY names it from then on."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-noreset", "-nolisten", "tcp",
                               "-screen", "0", screen], pass_fds=(write,),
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


class Screen:
    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root
        self.name_atom = self.display.intern_atom("_NET_WM_NAME")
        self.utf8 = self.display.intern_atom("UTF8_STRING")

    def velmor_windows(self):
        """The mapped top-level windows with the game's title, as {id: (x, y, width, height)}."""
        found = {}
        for window in self.root.query_tree().children:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                name = window.get_full_property(self.name_atom, self.utf8)
                if name is None or name.value != TITLE.encode():
                    continue
                geometry = window.get_geometry()
                place = window.translate_coords(self.root, 0, 0)
                found[window.id] = (-place.x, -place.y, geometry.width, geometry.height)
            except Exception:  # a window that went away meanwhile
                continue
        return found

    def window_of_size(self, size):
        for window_id, (x, y, width, height) in self.velmor_windows().items():
            if (width, height) == size:
                return window_id, (x, y)
        return None

    def icon_sizes(self, window_id):
        """The sizes of the pictures in the window's icon property, in their order there."""
        window = self.display.create_resource_object("window", window_id)
        icon = window.get_full_property(self.display.intern_atom("_NET_WM_ICON"),
                                        X.AnyPropertyType, sizehint=1 << 22)
        values = list(icon.value) if icon is not None else []
        sizes, at = [], 0
        while at + 2 <= len(values):
            width, height = values[at], values[at + 1]
            sizes.append((width, height))
            at += 2 + width * height
        if at != len(values):
            fail(f"the icon property's pictures are cut short: {sizes}")
        return sizes

    def ask_to_close(self, window_id):
        """What a window manager sends when the player closes the window."""
        window = self.display.create_resource_object("window", window_id)
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()


def screen_pixels():
    """The screen as its width and its pixels' RGB bytes, read from a screenshot."""
    ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                         check=True).stdout
    header = ppm.split(b"\n", 3)
    return int(header[1].split()[0]), header[3]


def screenshot(folder, name):
    """The whole screen kept as folder/name.png for a person to look at."""
    subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")], check=True)


def coloured_cells():
    """The well cells (column, row) whose square is not white, read from a screenshot."""
    width, pixels = screen_pixels()
    well = GAME["controls"]["Shape1"]
    middle = well["size"] // 2
    cells = set()
    for index in range(well["count"]):
        x, y = square_at(well, index)
        at = ((GAME_PLACE[1] + y + middle) * width + GAME_PLACE[0] + x + middle) * 3
        if pixels[at:at + 3] != b"\xff\xff\xff":
            cells.add((index % well["columns"] + 1, index // well["columns"] + 1))
    return cells


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def key(name):
    xdotool("key", name)


def keyboard_window():
    """The window that has the X keyboard focus."""
    return int(subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True,
                              check=True).stdout)


def file_state(path):
    """The score file's bytes and modification time, or None when there is none."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as file:
        return file.read(), os.stat(path).st_mtime_ns


def wait_for_menu(screen):
    found = wait_for(lambda: screen.window_of_size(MENU_SIZE), 10,
                     "the menu window, {} x {}".format(*MENU_SIZE))
    if found[1] != MENU_PLACE:
        fail(f"the menu's client area stands at {found[1]}, not at {MENU_PLACE}")
    return found[0]


def check_icon(screen, window_id, which, wanted=ICON_SIZES):
    sizes = screen.icon_sizes(window_id)
    if len(sizes) != len(wanted) or set(sizes) != wanted:
        fail(f"the {which}'s icon holds pictures of {sizes}, not one of each of {sorted(wanted)}")


def play_until_lost(screen, game, icon_sizes=ICON_SIZES, menu_takes_keyboard=True):
    """Drops every piece until the game is lost and the menu is back alone, and (unless told not
    to, for a program that leaves the keyboard to the pointer) has the keyboard: a key pressed in
    between would go nowhere."""
    found = wait_for(lambda: screen.window_of_size(GAME_SIZE), 10,
                     "the game window, {} x {}".format(*GAME_SIZE))
    check_icon(screen, found[0], "game window", icon_sizes)
    deadline = time.monotonic() + 30
    while screen.window_of_size(GAME_SIZE) is not None:
        if time.monotonic() > deadline:
            fail("the game did not end within 30 s of dropping pieces")
        if game.poll() is not None:
            fail(f"the program ended during the game with exit code {game.returncode}")
        key("Down")
        time.sleep(0.03)
    menu = wait_for_menu(screen)
    if menu_takes_keyboard:
        wait_for(lambda: keyboard_window() == menu, 10, "the menu to take the keyboard")
    return menu


def stopped(process):
    """The process ended, killed if it still runs."""
    if process.poll() is None:
        process.kill()
        process.wait()


# Wine takes the Windows display language from the locale it starts in, which it looks up among
# the system's; the tests make the few they need in a folder of their own, made at the first need.
_locales = []


def _locale_folder():
    if not _locales:
        _locales.append(tempfile.mkdtemp(prefix="velmor-locales-"))
    return _locales[0]


def remove_locales():
    """The locales made for wine taken away, at the end of a run."""
    for folder in _locales:
        shutil.rmtree(folder, ignore_errors=True)


def windows_in(locale):
    """The variables that start wine as a Windows whose display language is the locale's, with
    none of the variables a Unix desktop names its languages by: Windows has none."""
    folder = os.path.join(_locale_folder(), locale)
    if not os.path.isdir(folder):
        language = locale.split(".")[0]
        subprocess.run(["localedef", "-i", language, "-f", "UTF-8", folder], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return {"LOCPATH": _locale_folder(), "LC_ALL": locale}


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
            os.chmod(_locale_folder(), 0o755)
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


def run_under_wine(exe, cases_for):
    """Runs the named cases that cases_for(wine, screen, folder) gives, on an X server and in a
    wine prefix of their own with a scratch folder, each once the last one's windows have gone;
    prints each one's end and the counts, and ends the program with 1 when any failed."""
    server = start_xvfb()
    wine = Wine(exe)
    passed, failed = 0, 0
    try:
        screen = Screen()
        with tempfile.TemporaryDirectory() as folder:
            for name, test in cases_for(wine, screen, folder):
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
        remove_locales()
    print(f"{passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


def shown_in_console(wine, *command):
    """What a command prompt in a console of its own (a terminal here) shows while it runs the
    command, up to 30 s, without the terminal's controls and blanks (the console draws blanks as
    cursor moves); None when the prompt did not end."""
    process, terminal = pty.fork()
    if process == 0:
        # A terminal tall and wide enough for all it is shown: a console that scrolls draws parts
        # of its lines again.
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 300, 300, 0, 0))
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
