#!/usr/bin/env python3
"""The translations' check on a copy of the checkout: it passes on the code as it is, and fails,
naming the text, on a text added to the code without a translation (in the windows, in the
rules or on the page), on a translation left unfinished or that loses a place of its text, and on a translation
whose text is no longer in the code.

Usage: check_test.py CHECKOUT"""

import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

CHECKOUT = pathlib.Path(sys.argv[1]).resolve()
FOLDERS = ["app", "platform", "run", "scores", "texts", "ui", "translations"]
failures = []


def copy_of_checkout(folder):
    for name in FOLDERS:
        shutil.copytree(CHECKOUT / name, folder / name)
    (folder / "scripts").mkdir()
    shutil.copy(CHECKOUT / "scripts" / "translations", folder / "scripts")


def check(folder):
    done = subprocess.run([str(folder / "scripts" / "translations"), "check", str(folder)],
                          capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout + done.stderr


def add_text_to_code(folder):
    path = folder / "texts" / "texts.h"
    code = path.read_text(encoding="utf-8")
    path.write_text(code.replace('"Nome:"', '"Nome do jogador:"'), encoding="utf-8")
    return "Nome do jogador:"


def add_text_to_rules(folder):
    (folder / "scores" / "new_message.h").write_text(
        'inline constexpr const char* NewMessage =\n'
        '    Marked("velmor::ScoreMessages", "Uma mensagem nova");\n', encoding="utf-8")
    return "Uma mensagem nova"


def add_text_to_page(folder):
    path = folder / "texts" / "texts.h"
    code = path.read_text(encoding="utf-8")
    path.write_text(code.replace('"Baixar %1"', '"Guardar %1"'), encoding="utf-8")
    return "Guardar %1"


def leave_unfinished(folder):
    for ts in (folder / "translations").glob("velmor_*.ts"):
        text = ts.read_text(encoding="utf-8")
        text = re.sub(r"<translation>Speed</translation>",
                      '<translation type="unfinished">Speed</translation>', text, count=1)
        ts.write_text(text, encoding="utf-8")
    return "Velocidade"


def lose_a_place(folder):
    for ts in (folder / "translations").glob("velmor_*.ts"):
        text = ts.read_text(encoding="utf-8")
        text = text.replace("<translation>Points: %1</translation>",
                            "<translation>Points</translation>", 1)
        ts.write_text(text, encoding="utf-8")
    return "Pontos: %1"


def drop_text_from_code(folder):
    path = folder / "texts" / "texts.h"
    code = path.read_text(encoding="utf-8")
    path.write_text(code.replace('Marked("velmor::GameWindow", "Pause.")', '"Pause."'),
                    encoding="utf-8")
    return "Pause."


def main():
    with tempfile.TemporaryDirectory() as root:
        folder = pathlib.Path(root) / "as-is"
        copy_of_checkout(folder)
        code, output = check(folder)
        if code != 0:
            failures.append(f"the check fails on the code as it is:\n{output}")
        changes = (add_text_to_code, add_text_to_rules, add_text_to_page, leave_unfinished, lose_a_place,
                   drop_text_from_code)
        for change in changes:
            folder = pathlib.Path(root) / change.__name__
            copy_of_checkout(folder)
            text = change(folder)
            code, output = check(folder)
            if code == 0 or repr(text) not in output:
                failures.append(f"{change.__name__}: exit {code}, without naming {text!r}:\n"
                                f"{output}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{1 + len(changes) - len(failures)} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)


main()
