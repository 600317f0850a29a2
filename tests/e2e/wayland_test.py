#!/usr/bin/env python3
"""The program on Wayland, in a headless weston: the compositor places the menu window, which
shows its client area at the layout's size under the program's desktop id, and the program prints
nothing on the way there (no warning about the place it may not choose).

Usage: wayland_test.py PATH_TO_VELMOR DESKTOP_ID"""

import os
import re
import subprocess
import sys
import tempfile
import time

from desktop_driver import fail, wait_for
from layout import MENU_SIZE
from window_texts import TITLE

SOCKET = "velmor-test"
OPAQUE = re.compile(r"\[opaque: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\]")


def scene_graph(environment):
    return subprocess.run(["weston-debug", "scene-graph"], env=environment, capture_output=True,
                          text=True, timeout=5).stdout


def menu_view(environment, desktop_id):
    """The lines that weston's scene graph holds for the program's window, once it is there."""
    lines = scene_graph(environment).splitlines()
    for i, line in enumerate(lines):
        if f"top-level window '{TITLE}' of {desktop_id}," in line:
            return lines[i:i + 4]
    return None


def client_area(view):
    """The window's opaque part, its client area: the decoration that the toolkit draws around it
    on Wayland lets the desktop show through."""
    for line in view:
        found = OPAQUE.search(line)
        if found:
            x1, y1, x2, y2 = map(int, found.groups())
            return x2 - x1, y2 - y1
    fail("the window has no opaque part: " + "\n".join(view))


def main():
    velmor, desktop_id = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        run(velmor, desktop_id, work)
    print("PASS")


def run(velmor, desktop_id, work):
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    environment = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
    environment.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland")
    with open(os.path.join(work, "weston.log"), "w") as log:
        weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman",
                                   "--debug", "--idle-time=0", f"--socket={SOCKET}"],
                                  env=environment, stdout=log, stderr=log, cwd=work)
    program = None
    try:
        wait_for(lambda: os.path.exists(os.path.join(runtime, SOCKET)), 10, "weston's socket")
        program = subprocess.Popen([velmor, "--score-file", os.path.join(work, "Velmor.dat")],
                                   env=environment, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, cwd=work)
        view = wait_for(lambda: menu_view(environment, desktop_id), 10,
                        f"the menu window of {desktop_id} in weston's scene graph")
        size = client_area(view)
        if size != MENU_SIZE:
            fail(f"the menu's client area is {size}, not {MENU_SIZE}")
        time.sleep(0.5)  # what the first paints might print
        if program.poll() is not None:
            fail(f"the program ended with exit code {program.returncode}")
        program.terminate()
        output = program.communicate(timeout=5)[0].decode(errors="replace")
        if output:
            fail("the program printed:\n" + output)
    finally:
        for process in (program, weston):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()


if __name__ == "__main__":
    main()
