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

from Xlib import X, display, protocol

from layout import GAME, GAME_PLACE, GAME_SIZE, MENU_SIZE, square_at
from window_texts import TITLE

TICK = 0.125  # seconds per row at the medium speed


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


def columns(cells):
    return sorted({column for column, _ in cells})


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def main():
    velmor = sys.argv[1]
    with tempfile.TemporaryDirectory() as score_dir:
        score_file = os.path.join(score_dir, "Velmor.dat")
        game = subprocess.Popen([velmor, "--seed", "3", "--score-file", score_file])
        try:
            run(game, score_file)
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()


def run(game, score_file):
    screen = Screen()
    first = wait_for(screen.velmor_windows, 10, f"a window named {TITLE}")
    if any(size[2:] == MENU_SIZE for size in first.values()):
        # The program starts at the menu: a name and Enter start a game at the medium speed.
        subprocess.run(["xdotool", "type", "Teste"], check=True)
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
