#!/usr/bin/env python3
"""Makes the page's faces from fonts-liberation2: Liberation Serif and Sans, regular and bold,
cut down to the characters the score file's code page holds, as WOFF2, with their @font-face
rules (faces.css) and their licence (LICENSE).

The licence reserves the names Liberation, Tinos and Arimo for the unmodified fonts, so the
cut-down faces carry names of their own: "Velmor Serif" and "Velmor Sans".

usage: make_faces.py FONT_FOLDER LICENCE_FILE OUTPUT_FOLDER
"""
import os
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FACES = [
    # (file, family, weight)
    ("LiberationSerif-Regular.ttf", "Velmor Serif", 400),
    ("LiberationSerif-Bold.ttf", "Velmor Serif", 700),
    ("LiberationSans-Regular.ttf", "Velmor Sans", 400),
    ("LiberationSans-Bold.ttf", "Velmor Sans", 700),
]

# Every character Windows-1252 holds: what a name, a score or a text of the game can show.
CHARACTERS = sorted(
    {c for c in bytes(range(0x20, 0x100)).decode("cp1252", errors="ignore") if c.isprintable() or c == "\xa0"}
)


def rename(font, family, weight):
    style = "Bold" if weight == 700 else "Regular"
    names = {1: family, 2: style, 3: f"{family} {style}; Velmor subset", 4: f"{family} {style}",
             6: f"{family.replace(' ', '')}-{style}", 16: family, 17: style}
    table = font["name"]
    table.names = [n for n in table.names if n.nameID not in names]
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)


def make_face(source, target, family, weight):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # The font editor's time stamp says nothing to a browser.
    options.drop_tables += ["FFTM"]
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in CHARACTERS])
    subsetter.subset(font)
    rename(font, family, weight)
    font.flavor = "woff2"
    font.save(target)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    fonts, licence, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    rules = []
    for file, family, weight in FACES:
        name = file.replace("Liberation", "velmor-").replace(".ttf", ".woff2").lower()
        make_face(os.path.join(fonts, file), os.path.join(out, name), family, weight)
        rules.append(
            f'@font-face {{ font-family: "{family}"; font-weight: {weight}; font-style: normal;\n'
            f'  font-display: block; src: url("{name}") format("woff2"); }}\n')
    with open(os.path.join(out, "faces.css"), "w", encoding="utf-8") as css:
        css.write("/* Liberation Serif and Sans (fonts-liberation2), cut down to Windows-1252 and"
                  " renamed as their licence asks: see LICENSE. */\n")
        css.writelines(rules)
    shutil.copyfile(licence, os.path.join(out, "LICENSE"))


if __name__ == "__main__":
    main()
