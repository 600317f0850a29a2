#!/usr/bin/env python3
"""Makes the page's tables from the desktop program's sources: settings.js from the fixed texts of
ui/settings.h, and translations.js from the translation files translations/velmor_<language>.ts,
each a table from the Portuguese source text to the translated one.

Usage: make_tables.py SOURCE_DIR OUTPUT_DIR"""

import json
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

SETTINGS = {"creditLine": "CreditLine", "contactMail": "ContactMail",
            "contactHomepage": "ContactHomepage"}


def settings(source):
    text = (source / "ui" / "settings.h").read_text(encoding="utf-8")
    values = {}
    for key, name in SETTINGS.items():
        found = re.search(r'\b' + name + r'\s*=\s*"((?:[^"\\]|\\.)*)"', text)
        if not found:
            sys.exit(f"ui/settings.h has no {name}")
        values[key] = found.group(1)
    return values


def translations(source):
    tables = {}
    for path in sorted((source / "translations").glob("velmor_*.ts")):
        language = path.stem.split("_", 1)[1].split("_")[0].lower()
        table = tables.setdefault(language, {})
        for message in ElementTree.parse(path).getroot().iter("message"):
            original = message.findtext("source")
            translation = message.find("translation")
            if original is None or translation is None:
                continue
            kind = translation.get("type", "")
            if kind in ("vanished", "obsolete") or not (translation.text or "").strip():
                continue
            table.setdefault(original, translation.text)
    return tables


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    header = "// Made by web/page/make_tables.py from the desktop program's sources.\n"
    (output / "settings.js").write_text(
        header + "export const settings = " + json.dumps(settings(source), ensure_ascii=False,
                                                         indent=2) + ";\n", encoding="utf-8")
    (output / "translations.js").write_text(
        header + "export default " + json.dumps(translations(source), ensure_ascii=False,
                                                indent=2) + ";\n", encoding="utf-8")


main()
