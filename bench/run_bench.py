#!/usr/bin/env python3
"""What the game costs against a bare window of its size that shows one caption, on one virtual X
server and in a headless Wayland compositor: start-up to the mapped window (X11: the server's map
event; Wayland: the first frame committed), with its phases; peak memory at the first window; CPU
over 10 s of play at the fastest speed, the tick period, and the time to end after the last window
closes (X11). Medians of several runs, rounds alternating, each figure with its ratio game/bare;
the start-up on X11 also in English, with the time from main to the language chosen and loaded.
Where gnome-mines is installed (scripts/install-deps bench), its start-up and memory on X11 are
measured in the same rounds as the lightest desktop puzzle game at hand. Then the browser
edition's page in headless Chromium (bench/page_bench.mjs).

Usage: run_bench.py BUILD_DIR [RUNS], with tests/support on PYTHONPATH and VELMOR_LAYOUT naming
BUILD_DIR's web/tables/layout.json (make bench sets both)."""

import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

# The end-to-end tests' view of the X server: its own server, finding windows, closing them as a
# window manager does; and the windows' layout as the build tree made it.
from desktop_driver import Screen, start_xvfb, wait_for, xdotool
from layout import FAST_OPTION, GAME_SIZE, MENU_PLACE, MENU_SIZE

PLAY_SPAN = 5.0  # seconds of each game's play that count; a game left alone lasts longer
GAMES = 2
STARTUP_ROUNDS = 12  # rounds of start-up alone on each platform, each program once a round
MINES = "/usr/games/gnome-mines"
HERE = os.path.dirname(os.path.abspath(__file__))
# The browser edition's site, which `make web-site` assembles; bench/page_bench.mjs measures it.
PAGE_SITE = os.path.join(HERE, "..", "build-web", "site")
WAYLAND_SOCKET = "velmor-bench"
# The moments of start-up that bench/startup_phases marks, in their order, with their names here.
PHASES = [("main", "main entered"), ("language", "language chosen"),
          ("toolkit", "the toolkit ready"), ("fonts", "fonts read"), ("shown", "windows built")]
# The game in English beside the game in its own language, which the plain locale gives: the
# language each program is started in, where it is not the plain locale's.
LANGUAGES = {"game in English": {"LANG": "en_US.UTF-8"}}
# Sounds go to a silent output, so they are decoded and played as on a desktop.
SILENT_ALSA = "pcm.!default { type null }\nctl.!default { type hw card 0 }\n"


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


def spawn(command, folder, phases=None, environment=None):
    """Starts the program in the folder and returns it with the moment it was started. With a
    phases file, the program marks its start-up phases there."""
    environment = dict(environment or os.environ)
    if phases:
        environment.update(LD_PRELOAD=phases[0], STARTUP_PHASES_FILE=phases[1])
    start = time.monotonic()
    program = subprocess.Popen(command, cwd=folder, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    return program, start


def read_phases(path, start):
    """The first mark of each phase in the file, in ms from the start."""
    marks = {}
    try:
        with open(path) as file:
            for line in file:
                phase, nanoseconds = line.split()
                marks.setdefault(phase, int(nanoseconds) / 1e6 - start * 1000)
    except FileNotFoundError:
        pass
    return marks


class MapWatch:
    """Sees the X server map a top-level window of a given process, as a window manager does."""

    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root
        self.pid_atom = self.display.intern_atom("_NET_WM_PID")
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()

    def wait_for_map(self, pid, timeout):
        """The moment the first window of the process is mapped."""
        deadline = time.monotonic() + timeout
        while True:
            if not self.display.pending_events():
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    sys.exit("no window was mapped")
                select.select([self.display], [], [], remaining)
                continue
            event = self.display.next_event()
            seen = time.monotonic()
            if event.type == X.MapNotify and self.owner(event.window) == pid:
                return seen

    def owner(self, window):
        try:
            owner = window.get_full_property(self.pid_atom, X.AnyPropertyType)
        except Exception:  # a window that went away meanwhile
            return None
        return owner.value[0] if owner else None

    def close(self):
        self.display.close()


def end(program):
    """Ends a program left at its first window and returns what it printed."""
    program.terminate()
    return program.communicate(timeout=10)[1].decode(errors="replace")


def x11_start(command, folder, phases_library, environment):
    """One start on X11: the time to the mapped window and its phases, and the peak memory."""
    phases = os.path.join(folder, "phases")
    watch = MapWatch()
    program, start = spawn(command, folder, (phases_library, phases), environment)
    mapped = watch.wait_for_map(program.pid, 10)
    watch.close()
    time.sleep(1)
    figures = {"peak memory": peak_memory_mb(program.pid)}
    printed = end(program)
    figures.update(read_phases(phases, start), mapped=(mapped - start) * 1000)
    return figures, printed


def start_weston(folder):
    runtime = os.environ["XDG_RUNTIME_DIR"]
    environment = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
    environment.update(WAYLAND_DISPLAY=WAYLAND_SOCKET, QT_QPA_PLATFORM="wayland")
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman",
                               "--idle-time=0", f"--socket={WAYLAND_SOCKET}"], env=environment,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=folder)
    wait_for(lambda: os.path.exists(os.path.join(runtime, WAYLAND_SOCKET)), 10, "weston's socket")
    return weston, environment


def wayland_start(command, folder, phases_library, environment):
    """One start on Wayland: the time to the first frame committed and its phases, and the peak
    memory."""
    phases = os.path.join(folder, "phases")
    program, start = spawn(command, folder, (phases_library, phases), environment)
    wait_for(lambda: "frame" in read_phases(phases, start), 10, "the first frame")
    time.sleep(1)
    figures = {"peak memory": peak_memory_mb(program.pid)}
    printed = end(program)
    figures.update(read_phases(phases, start))
    return figures, printed


def startup_rounds(commands, start_one):
    """Each program started once a round, rounds alternating, as {name: [figures]}; whatever a
    program printed is shown."""
    found = {name: [] for name in commands}
    for _ in range(STARTUP_ROUNDS):
        for name, command in commands.items():
            with tempfile.TemporaryDirectory() as folder:
                figures, printed = start_one(command(folder), folder, LANGUAGES.get(name, {}))
            if printed and name != "gnome-mines":
                print(f"{name} printed:\n{printed}", file=sys.stderr)
            found[name].append(figures)
    return found


def close_and_time(screen, program, window):
    start = time.monotonic()
    screen.ask_to_close(window)
    program.wait(timeout=10)
    return time.monotonic() - start


def game_command(build, folder):
    return [os.path.join(build, "app", "velmor"), "--seed", "7", "--score-file",
            os.path.join(folder, "Velmor.dat")]


def game_run(screen, build, folder):
    score_file = os.path.join(folder, "Velmor.dat")
    program, _ = spawn(game_command(build, folder), folder)
    pid = program.pid
    wait_for(lambda: screen.window(pid, MENU_SIZE), 10, "the menu")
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
    figures = {"CPU over play (% of a core)": statistics.mean(cpu) * 100}
    # The end sound has played out.
    time.sleep(1.5)
    figures["peak memory through games (MB)"] = peak_memory_mb(pid)
    with open(score_file, "rb") as file:
        if not file.read().endswith(b"\r\n"):
            sys.exit("the score file is not complete")
    figures["exit after the last window closes (ms)"] = close_and_time(screen, program, menu) * 1000
    return figures


def bare_run(screen, build, folder):
    program, _ = spawn([os.path.join(build, "bench", "bare_window")], folder)
    pid = program.pid
    window = wait_for(lambda: screen.window(pid, GAME_SIZE), 10, "the bare window")
    figures = {"CPU over play (% of a core)": cpu_share_over(pid, PLAY_SPAN * GAMES) * 100,
               "peak memory through games (MB)": peak_memory_mb(pid),
               "exit after the last window closes (ms)":
                   close_and_time(screen, program, window) * 1000}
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


def median(runs, figure):
    return statistics.median(run[figure] for run in runs)


def print_row(figure, ours, theirs):
    print(f"{figure:42} {ours:9.2f} {theirs:9.2f} {ours / theirs:9.2f}")


def print_phases(title, found, last):
    """The phase table: the median moment each phase ends, in ms from the start, and its share."""
    print(f"\n{title:30} {'game':>9} {'bare':>9} {'game':>9} {'bare':>9}")
    print(f"{'(ms from the start)':30} {'at':>9} {'at':>9} {'phase':>9} {'phase':>9}")
    before = {"game": 0.0, "bare": 0.0}
    for phase, name in PHASES + [last]:
        at = {program: median(found[program], phase) for program in before}
        print(f"{name:30} {at['game']:9.1f} {at['bare']:9.1f} "
              f"{at['game'] - before['game']:9.1f} {at['bare'] - before['bare']:9.1f}")
        before = at


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    phases_library = os.path.join(build, "bench", "libstartup_phases.so")
    commands = {"game": lambda folder: game_command(build, folder),
                "bare": lambda folder: [os.path.join(build, "bench", "bare_window")]}
    peers = dict(commands)
    peers["game in English"] = commands["game"]
    for variable in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        os.environ.pop(variable, None)
    os.environ["LANG"] = "C.UTF-8"
    if shutil.which(MINES):
        peers["gnome-mines"] = lambda folder: [MINES]
    server = start_xvfb()
    folder = tempfile.TemporaryDirectory()
    alsa_config = os.path.join(folder.name, "asound.conf")
    with open(alsa_config, "w") as file:
        file.write(SILENT_ALSA)
    os.environ["ALSA_CONFIG_PATH"] = alsa_config
    # A session's own folder for sockets and the like, as a desktop gives every program.
    runtime = os.path.join(folder.name, "runtime")
    os.mkdir(runtime, 0o700)
    os.environ["XDG_RUNTIME_DIR"] = runtime
    try:
        x11 = startup_rounds(peers, lambda command, run_folder, language: x11_start(
            command, run_folder, phases_library, dict(os.environ, **language)))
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
    weston, environment = start_weston(folder.name)
    try:
        wayland = startup_rounds(commands, lambda command, run_folder, language: wayland_start(
            command, run_folder, phases_library, dict(environment, **language)))
    finally:
        weston.terminate()
        weston.wait()

    print(f"{'':42} {'game':>9} {'bare':>9} {'game/bare':>9}")
    print_row("start-up to the mapped window, X11 (ms)", median(x11["game"], "mapped"),
              median(x11["bare"], "mapped"))
    print_row("start-up to the first frame, Wayland (ms)", median(wayland["game"], "frame"),
              median(wayland["bare"], "frame"))
    print_row("peak memory at the menu, X11 (MB)", median(x11["game"], "peak memory"),
              median(x11["bare"], "peak memory"))
    print_row("peak memory at the menu, Wayland (MB)", median(wayland["game"], "peak memory"),
              median(wayland["bare"], "peak memory"))
    for figure in game[0]:
        print_row(figure, median(game, figure), median(bare, figure))
    for figure, ours in periods["game"].items():
        print_row(figure, ours, periods["bare"][figure])
    print(f"{'game on Wayland / on X11, peak memory':42} "
          f"{median(wayland['game'], 'peak memory') / median(x11['game'], 'peak memory'):9.2f}")
    if "gnome-mines" in x11:
        print(f"\n{'':42} {'game':>9} {'mines':>9} {'game/mines':>9}")
        for figure, phase in (("start-up to the mapped window, X11 (ms)", "mapped"),
                              ("peak memory at the first window (MB)", "peak memory")):
            print_row(figure, median(x11["game"], phase), median(x11["gnome-mines"], phase))
    print(f"\n{'':42} {'English':>9} {'Portug.':>9} {'en/pt':>9}")
    for figure, phase in (("language chosen and loaded, X11 (ms)", "language"),
                          ("start-up to the mapped window, X11 (ms)", "mapped"),
                          ("peak memory at the menu, X11 (MB)", "peak memory")):
        before = "main" if phase == "language" else None
        ours, theirs = ([run[phase] - (run[before] if before else 0) for run in x11[program]]
                        for program in ("game in English", "game"))
        print_row(figure, statistics.median(ours), statistics.median(theirs))
    print_phases("Start-up on X11", x11, ("mapped", "mapped"))
    print_phases("Start-up on Wayland", wayland, ("frame", "first frame"))
    print()
    sys.stdout.flush()
    subprocess.run(["node", os.path.join(HERE, "page_bench.mjs"), PAGE_SITE], check=True)


if __name__ == "__main__":
    main()
