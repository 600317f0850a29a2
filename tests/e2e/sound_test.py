#!/usr/bin/env python3
"""A whole game with its sounds on a machine without a sound card: the sounds go to the sound
library's ALSA backend, which finds no card, and the program writes nothing at all to the terminal;
a run killed in its next game leaves nothing in the temporary folder.

Usage: sound_test.py PATH_TO_VELMOR (under xvfb-run; no window manager is needed)."""

import os
import signal
import subprocess
import sys
import tempfile

from desktop_driver import (Screen, fail, key, play_until_lost, stopped, wait_for, wait_for_menu,
                            xdotool)
from layout import GAME_SIZE


def loaded(pid, library):
    with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
        return any(f"/{library}" in line for line in maps)


def main():
    velmor = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        temporary, runtime = os.path.join(folder, "tmp"), os.path.join(folder, "runtime")
        os.mkdir(temporary)
        os.mkdir(runtime, 0o700)
        # No sound files in the current folder: the bundled ones play. ALSA is asked for a card
        # that no machine has, so the test holds on one with sound too.
        env = dict(os.environ, TMPDIR=temporary, XDG_RUNTIME_DIR=runtime, CANBERRA_DRIVER="alsa",
                   ALSA_CARD="VelmorNoSuchCard")
        screen = Screen()
        with open(os.path.join(folder, "stderr"), "w+b") as stderr:
            game = subprocess.Popen([velmor, "--seed", "5", "--score-file",
                                     os.path.join(folder, "Velmor.dat")],
                                    env=env, cwd=folder, stderr=stderr)
            try:
                wait_for_menu(screen)
                xdotool("mousemove", "5", "5", "type", "Ana")
                key("Return")
                play_until_lost(screen, game)
                if not (loaded(game.pid, "libcanberra-alsa.so")
                        and loaded(game.pid, "libasound.so")):
                    fail("the end of the game played no sound through ALSA")
                key("Return")
                wait_for(lambda: screen.window_of_size(GAME_SIZE), 10, "the second game")
                game.send_signal(signal.SIGKILL)
                game.wait()
            finally:
                stopped(game)
            stderr.seek(0)
            printed = stderr.read()
        if printed:
            fail(f"the program wrote to the terminal: {printed.decode(errors='replace')!r}")
        left = os.listdir(temporary)
        if left:
            fail(f"the killed run left {left} in the temporary folder")
    print("PASS")


if __name__ == "__main__":
    main()
