#!/usr/bin/env python3
"""What the game costs against a bare window of its size, on one virtual X server: start-up to a
mapped window, peak memory, CPU over 10 s of play at the fastest speed, the tick period, and the
time to end after the last window closes. Medians of several runs, each figure with its ratio
game/bare.

Usage: run_bench.py BUILD_DIR [RUNS]"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X

# The end-to-end tests' view of the X server: finding windows, closing them as a window manager does.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from game_window_test import GAME_SIZE, MENU_SIZE, Screen, wait_for  # noqa: E402

MENU_PLACE = (28, 97)
FAST_OPTION = (432 + 8, 280 + 8)  # inside "Rápido", from the menu's client area
PLAY_SPAN = 5.0  # seconds of each game's play that count; a game left alone lasts longer
GAMES = 2
STARTUP_POLL = 0.002  # seconds between looks for the first window, fine enough to time start-up
# Sounds go to a silent output, so they are decoded and played as on a desktop.
SILENT_ALSA = "pcm.!default { type null }\nctl.!default { type hw card 0 }\n"


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten",
                               "tcp", "-screen", "0", "800x600x24"], pass_fds=(write_end,),
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read_end)
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    return server


class ProcessScreen(Screen):
    """Finds windows by the process that owns them, the game's and the bare window's alike."""

    def __init__(self):
        super().__init__()
        self.pid_atom = self.display.intern_atom("_NET_WM_PID")

    def window(self, pid, size):
        """The id of the mapped top-level window of the process with that size, or None."""
        for window in self.root.query_tree().children:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                owner = window.get_full_property(self.pid_atom, X.AnyPropertyType)
                geometry = window.get_geometry()
                if owner and owner.value[0] == pid and (geometry.width, geometry.height) == size:
                    return window.id
            except Exception:  # a window that went away meanwhile
                continue
        return None


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmHWM")


def thread_cpu(pid):
    """Nanoseconds on the CPU so far, by thread."""
    times = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                times[task] = int(schedstat.read().split()[0])
        except OSError:  # a thread that ended meanwhile
            pass
    return times


def cpu_share_over(pid, seconds):
    """The process's CPU time over the next seconds, as a share of one core."""
    before = thread_cpu(pid)
    start = time.monotonic()
    time.sleep(seconds)
    after = thread_cpu(pid)
    spent = sum(ns - before.get(task, 0) for task, ns in after.items())
    return spent / 1e9 / (time.monotonic() - start)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def spawn(command, folder):
    """Starts the program in the folder and returns it with the moment it was started."""
    start = time.monotonic()
    program = subprocess.Popen(command, cwd=folder, stderr=subprocess.DEVNULL)
    return program, start


def close_and_time(screen, program, window):
    start = time.monotonic()
    screen.ask_to_close(window)
    program.wait(timeout=10)
    return time.monotonic() - start


def game_run(screen, build, folder):
    score_file = os.path.join(folder, "Velmor.dat")
    program, start = spawn([os.path.join(build, "app", "velmor"), "--seed", "7", "--score-file",
                            score_file], folder)
    pid = program.pid
    wait_for(lambda: screen.window(pid, MENU_SIZE), 10, "the menu", STARTUP_POLL)
    figures = {"start-up (ms)": (time.monotonic() - start) * 1000}
    time.sleep(1)
    figures["peak memory at the menu (MB)"] = peak_memory_mb(pid)
    xdotool("mousemove", "5", "5", "type", "Bench")
    xdotool("mousemove", str(MENU_PLACE[0] + FAST_OPTION[0]),
            str(MENU_PLACE[1] + FAST_OPTION[1]), "click", "1", "mousemove", "5", "5")
    cpu = []
    for game in range(GAMES):
        xdotool("key", "Return")
        wait_for(lambda: screen.window(pid, GAME_SIZE), 10, "the game window")
        cpu.append(cpu_share_over(pid, PLAY_SPAN))
        wait_for(lambda: not screen.window(pid, GAME_SIZE), 60, "the end of the game")
        menu = wait_for(lambda: screen.window(pid, MENU_SIZE), 10, "the menu after the game")
    figures["CPU over play (% of a core)"] = statistics.mean(cpu) * 100
    # The end sound has played out.
    time.sleep(1.5)
    figures["peak memory through games (MB)"] = peak_memory_mb(pid)
    with open(score_file, "rb") as file:
        if not file.read().endswith(b"\r\n"):
            sys.exit("the score file is not complete")
    figures["exit after the last window closes (ms)"] = close_and_time(screen, program, menu) * 1000
    return figures


def bare_run(screen, build, folder):
    program, start = spawn([os.path.join(build, "bench", "bare_window")], folder)
    pid = program.pid
    window = wait_for(lambda: screen.window(pid, GAME_SIZE), 10, "the bare window", STARTUP_POLL)
    figures = {"start-up (ms)": (time.monotonic() - start) * 1000}
    time.sleep(1)
    figures["peak memory at the menu (MB)"] = peak_memory_mb(pid)
    figures["CPU over play (% of a core)"] = cpu_share_over(pid, PLAY_SPAN * GAMES) * 100
    figures["peak memory through games (MB)"] = peak_memory_mb(pid)
    figures["exit after the last window closes (ms)"] = close_and_time(screen, program, window) * 1000
    return figures


def tick_periods(build):
    """Tick period percentiles by window, as {window: {figure: ms}}."""
    lines = subprocess.run([os.path.join(build, "bench", "tick_bench"), "10"], check=True,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           text=True).stdout.splitlines()
    periods = {}
    for line in lines:
        words = line.split()
        periods[words[0]] = {f"tick period {words[i]} (ms)": float(words[i + 1])
                             for i in range(1, 9, 2)}
    return periods


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    server = start_xvfb()
    folder = tempfile.TemporaryDirectory()
    alsa_config = os.path.join(folder.name, "asound.conf")
    with open(alsa_config, "w") as file:
        file.write(SILENT_ALSA)
    os.environ["ALSA_CONFIG_PATH"] = alsa_config
    try:
        screen = ProcessScreen()
        game, bare = [], []
        # Alternating, so that whatever else the machine does weighs on both alike.
        for run in range(runs):
            with tempfile.TemporaryDirectory() as run_folder:
                game.append(game_run(screen, build, run_folder))
                bare.append(bare_run(screen, build, run_folder))
        periods = tick_periods(build)
    finally:
        server.terminate()
        server.wait()
    print(f"{'':42} {'game':>9} {'bare':>9} {'game/bare':>9}")
    for figure in game[0]:
        ours = statistics.median(run[figure] for run in game)
        theirs = statistics.median(run[figure] for run in bare)
        print(f"{figure:42} {ours:9.2f} {theirs:9.2f} {ours / theirs:9.2f}")
    for figure, ours in periods["game"].items():
        theirs = periods["bare"][figure]
        print(f"{figure:42} {ours:9.2f} {theirs:9.2f} {ours / theirs:9.2f}")


if __name__ == "__main__":
    main()
