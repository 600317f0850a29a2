#!/usr/bin/env python3
"""The command line with no display at all: help and version print in Portuguese and end with 0, a
mistake ends with 2 and one Portuguese line, and a start with no window system says so in one
line and ends with 1 instead of aborting; one whose platform cannot start on a display that is
there gives the toolkit's reason in that line instead, and one on a screen of 256 colours says
that it has too few. On a desktop in English, or in a language
the program does not have, the help and those lines are in English. A game's log is checked with
no display (0 and its figures, or 1 and why it is no whole game) and shown again on the display
to its end, recording nothing.

Usage: command_line_test.py PATH_TO_VELMOR VERSION TEXTS_JSON PATH_TO_DESKTOP_GAME (under
xvfb-run, whose display only the cases that ask for it see); TEXTS_JSON holds every text of the
game, as the build makes it."""

import json
import os
import pwd
import re
import subprocess
import sys
import tempfile

VELMOR, VERSION, DESKTOP_GAME = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[4]
with open(sys.argv[3], encoding="utf-8") as texts:
    TEXTS = json.load(texts)
LINES = TEXTS["CommandLineText"]
NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None,
              "XDG_SESSION_TYPE": None}
ACCOUNT_HOME = pwd.getpwuid(os.getuid()).pw_dir
REACHABLE_DISPLAY = os.environ["DISPLAY"]
# A display of 256 colours, on which no window of the toolkit can be painted.
FEW_COLORS = {"DISPLAY": os.environ["FEW_COLORS_DISPLAY"],
              "XAUTHORITY": os.environ["FEW_COLORS_XAUTHORITY"]}
# The language every case has unless it says otherwise: the plain locale's, Portuguese.
PLAIN_LOCALE = {"LANGUAGE": None, "LC_ALL": None, "LC_MESSAGES": None, "LANG": "C.UTF-8"}
ENGLISH = {"LANG": "en_US.UTF-8"}


def run(arguments, environment, folder):
    env = dict(os.environ, VELMOR_SCORE_FILE=os.path.join(folder, "Velmor.dat"))
    for name, value in {**NO_DISPLAY, **PLAIN_LOCALE, **environment}.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    done = subprocess.run([VELMOR, *arguments], env=env, capture_output=True, timeout=30,
                          cwd=folder)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def filled(text, *values):
    """The text with each place %1, %2 ... holding its value."""
    return re.sub(r"%(\d)", lambda place: values[int(place.group(1)) - 1], text)


def line_of(name, *values):
    """The pattern of a line of the command line's, its places holding the patterns given."""
    return filled(re.escape(LINES[name]), *values)


PORTUGUESE_HELP = LINES["help"]
# Each language's help: its usage line, its options heading, and words of the other language
# that must not show in it.
HELP_WORDS = {
    "pt": (PORTUGUESE_HELP.split("\n")[0] + "\n", "\nOpções:\n",
           r"\b(Usage|Options|Displays|Arguments)\b"),
    "en": ("Usage: velmor [--score-file FILE] [--seed N] [--verify FILE] [--replay FILE]\n"
           "              [--tables URL] [--help] [--version]\n", "\nOptions:\n",
           r"\b(Uso|Opções|Ambiente|arquivo|recordes)\b"),
}


def help_naming(default_file, language="pt"):
    """Checks for a help wholly in the language that names both ways to the score file; the
    Portuguese one is the game's own text."""
    usage, options, foreign = HELP_WORDS[language]

    def check(out):
        wanted = [usage, options, "VELMOR_SCORE_FILE", "VELMOR_TABLES", f"\n  {default_file}\n"]
        missing = [text for text in wanted if text not in out]
        whole = language != "pt" or out == filled(PORTUGUESE_HELP, default_file)
        return not missing and whole and not re.findall(foreign, out)
    return check


def one_line(pattern):
    """Checks for exactly one line that matches pattern."""
    return lambda err: re.fullmatch(pattern + r"\n", err) is not None


def nothing(text):
    return text == ""


def varint(number):
    """A number as a game's log writes it: seven bits a byte, the lowest first."""
    written = bytearray()
    while number >= 0x80:
        written.append(0x80 | number & 0x7F)
        number >>= 7
    return bytes(written + bytes([number]))


def game_logs(folder):
    """A whole game's log at the fast speed, as the desktop records it, the same with another score,
    and a path where no file is; and that game's score."""
    # Every piece dropped at once: a game of a dozen ticks, half a second to show again.
    events = ["3", "L", "L", "U", "D"] + ["1", "R", "D"] * 30
    with tempfile.TemporaryDirectory() as scores:
        lines = subprocess.run([DESKTOP_GAME, os.path.join(scores, "Velmor.dat"), "77", "3", "Ana",
                                *events], capture_output=True, text=True, check=True).stdout.splitlines()
    score, log = int(lines[1]), bytes.fromhex(lines[2])
    paths = {name: os.path.join(folder, f"{name}.velmorgame") for name in ("whole", "forged", "none")}
    with open(paths["whole"], "wb") as whole:
        whole.write(log)
    with open(paths["forged"], "wb") as forged:
        forged.write(log[:-len(varint(score))] + varint(score + 10))
    return paths, score


LOGS_FOLDER = tempfile.TemporaryDirectory()
LOGS, SCORE = game_logs(LOGS_FOLDER.name)
WHOLE_GAME = line_of("wholeGame", "3", "77", r"\d+", str(SCORE))
FORGED = line_of("notAWholeGame", re.escape(LOGS["forged"]),
                 re.escape(TEXTS["GameLogText"]["wrongScore"]))
NO_SCREEN = line_of("noDisplay")

# arguments, environment, exit code, what stdout must be, what stderr must be
CASES = [
    (["--help"], {"HOME": "/home/ana", "XDG_DATA_HOME": None}, 0,
     help_naming("/home/ana/.local/share/Velmor/Velmor.dat"), nothing),
    (["-h"], {"XDG_DATA_HOME": "/data"}, 0, help_naming("/data/Velmor/Velmor.dat"), nothing),
    (["--help"], {"HOME": None, "XDG_DATA_HOME": None}, 0,
     help_naming(f"{ACCOUNT_HOME}/.local/share/Velmor/Velmor.dat"), nothing),
    (["--version"], {}, 0, lambda out: out == f"velmor {VERSION}\n", nothing),
    (["--seed", "5", "--version"], {}, 0, lambda out: out == f"velmor {VERSION}\n", nothing),
    (["--bogus"], {}, 2, nothing, one_line(line_of("unknownOption", "--bogus"))),
    (["-platform", "offscreen"], {}, 2, nothing,
     one_line(line_of("unknownOption", "-platform"))),
    (["extra"], {}, 2, nothing, one_line(line_of("unexpectedArgument", "extra"))),
    (["--seed"], {}, 2, nothing, one_line(line_of("missingValue", "--seed"))),
    (["--seed", "abc"], {}, 2, nothing, one_line(line_of("badSeed"))),
    (["--seed=-1"], {}, 2, nothing, one_line(line_of("badSeed"))),
    (["--seed", "18446744073709551616"], {}, 2, nothing, one_line(line_of("badSeed"))),
    (["--score-file", ""], {}, 2, nothing, one_line(line_of("emptyPath", "--score-file"))),
    (["--score-file="], {}, 2, nothing, one_line(line_of("emptyPath", "--score-file"))),
    (["--score-file"], {}, 2, nothing, one_line(line_of("missingValue", "--score-file"))),
    (["--tables"], {}, 2, nothing, one_line(line_of("missingValue", "--tables"))),
    (["--tables", "http://127.0.0.1:1", "--version"], {}, 0,
     lambda out: out == f"velmor {VERSION}\n", nothing),
    ([], {}, 1, nothing, one_line(NO_SCREEN)),
    (["--seed", "5", "--score-file", "scores.dat"], {"QT_QPA_PLATFORM": "xcb"}, 1, nothing,
     one_line(NO_SCREEN)),
    ([], {"DISPLAY": ":999"}, 1, nothing, one_line(NO_SCREEN)),
    ([], {"DISPLAY": REACHABLE_DISPLAY, "QT_QPA_PLATFORM": "bogus"}, 1, nothing,
     one_line(line_of("windowsFailed",
                      r'Could not find the Qt platform plugin "bogus" in ""; .*xcb.*\.'))),
    ([], FEW_COLORS, 1, nothing,
     one_line(line_of("windowsFailed", line_of("fewColors", "8", "15")))),
    # The desktop's language: Portuguese ones and the plain locale as above, English and any
    # language the program does not have in English.
    (["--help"], {"LANG": "pt_BR.UTF-8", "XDG_DATA_HOME": "/data"}, 0,
     help_naming("/data/Velmor/Velmor.dat"), nothing),
    (["--help"], {"LANG": "en_US.UTF-8", "LANGUAGE": "pt_PT", "XDG_DATA_HOME": "/data"}, 0,
     help_naming("/data/Velmor/Velmor.dat"), nothing),
    (["--help"], {"LANG": None, "XDG_DATA_HOME": "/data"}, 0,
     help_naming("/data/Velmor/Velmor.dat"), nothing),
    (["--help"], {**ENGLISH, "XDG_DATA_HOME": "/data"}, 0,
     help_naming("/data/Velmor/Velmor.dat", "en"), nothing),
    (["-h"], {"LANG": "de_DE.UTF-8", "XDG_DATA_HOME": "/data"}, 0,
     help_naming("/data/Velmor/Velmor.dat", "en"), nothing),
    (["--help"], {"LANG": "pt_BR.UTF-8", "LC_MESSAGES": "en_GB.UTF-8", "XDG_DATA_HOME": "/data"},
     0, help_naming("/data/Velmor/Velmor.dat", "en"), nothing),
    (["--version"], ENGLISH, 0, lambda out: out == f"velmor {VERSION}\n", nothing),
    (["--bogus"], ENGLISH, 2, nothing,
     one_line(r"velmor: unknown option: --bogus \(see velmor --help\)\.")),
    (["extra"], ENGLISH, 2, nothing,
     one_line(r"velmor: unexpected argument: extra \(see velmor --help\)\.")),
    (["--seed"], ENGLISH, 2, nothing, one_line(r"velmor: --seed needs a value \(see velmor --help\)\.")),
    (["--seed", "abc"], ENGLISH, 2, nothing,
     one_line(r"velmor: --seed expects a whole number from 0 to 18446744073709551615\.")),
    (["--score-file="], ENGLISH, 2, nothing,
     one_line(r"velmor: --score-file expects the path of a file, not an empty text\.")),
    ([], ENGLISH, 1, nothing,
     one_line(r"velmor: the windows could not open: no display available "
              r"\(check DISPLAY or WAYLAND_DISPLAY\)\.")),
    ([], {**ENGLISH, "DISPLAY": REACHABLE_DISPLAY, "QT_QPA_PLATFORM": "bogus"}, 1, nothing,
     one_line(r'velmor: the windows could not open: '
              r'Could not find the Qt platform plugin "bogus" in ""; .*xcb.*\.')),
    ([], {**ENGLISH, **FEW_COLORS}, 1, nothing,
     one_line(r"velmor: the windows could not open: the screen has 8 colour bits per pixel, "
              r"and the game needs at least 15")),
    # A game's log: checked with no display, shown again on one.
    (["--verify", LOGS["whole"]], {}, 0, lambda out: re.fullmatch(WHOLE_GAME, out) is not None,
     nothing),
    (["--verify", LOGS["whole"]], ENGLISH, 0,
     lambda out: re.fullmatch(rf"Speed: 3\nSeed: 77\nTicks: \d+\nScore: {SCORE}\n", out), nothing),
    (["--verify", LOGS["forged"]], {}, 1, nothing, one_line(FORGED)),
    (["--verify", LOGS["forged"]], ENGLISH, 1, nothing,
     one_line(rf"velmor: {re.escape(LOGS['forged'])} is not the log of a whole game: the game "
              r"ended with another score than the log's\.")),
    (["--verify", LOGS["none"]], {}, 1, nothing,
     one_line(line_of("cannotReadLog", re.escape(LOGS["none"]), re.escape(LINES["noSuchFile"])))),
    (["--verify", LOGS["none"]], ENGLISH, 1, nothing,
     one_line(rf"velmor: {re.escape(LOGS['none'])} could not be read: the file does not exist\.")),
    (["--verify="], {}, 2, nothing, one_line(line_of("emptyPath", "--verify"))),
    (["--replay"], {}, 2, nothing, one_line(line_of("missingValue", "--replay"))),
    (["--replay", LOGS["whole"]], {"DISPLAY": REACHABLE_DISPLAY}, 0, nothing,
     lambda err: "velmor" not in err),
    (["--replay", LOGS["forged"]], {"DISPLAY": REACHABLE_DISPLAY}, 1, nothing, one_line(FORGED)),
]


def main():
    failures = []
    for arguments, environment, code, out_check, err_check in CASES:
        with tempfile.TemporaryDirectory() as folder:
            got = run(arguments, environment, folder)
            left = os.listdir(folder)
        what = f"velmor {arguments} with {environment}"
        if got[0] != code or not out_check(got[1]) or not err_check(got[2]):
            failures.append(f"{what}: exit {got[0]} (wanted {code}),\n"
                            f"stdout {got[1]!r},\nstderr {got[2]!r}")
        elif left:
            failures.append(f"{what} left {left} behind")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} command lines as expected")
    sys.exit(1 if failures else 0)


main()
