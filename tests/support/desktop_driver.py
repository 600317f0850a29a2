"""The real program on a virtual X server, as the end-to-end tests, the Windows test and the
benchmark drive it: a server of their own, its top-level windows found and closed as a window
manager would, the screen read from a screenshot, keys and the pointer through xdotool, waiting
with a bound, and the menu and a game played to its end. The places and sizes come from layout.py,
the texts from window_texts.py, beside this module.

The runner puts this folder on PYTHONPATH (ctest and the Makefile do)."""

import os
import subprocess
import sys
import time

from Xlib import X, display, protocol

from layout import GAME, GAME_PLACE, GAME_SIZE, MENU_PLACE, MENU_SIZE, square_at
from window_texts import TITLE

# The sizes of the pictures in the icon of each of the program's windows on Linux.
ICON_SIZES = {(size, size) for size in (16, 22, 24, 32, 48, 64, 128, 256)}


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
