#!/usr/bin/env python3
"""Puts the page's style sheets and its module into its HTML and removes their files, and has the
faces the sheets name asked for at once. The menu then waits on two requests only, the page and
the wasm, where a visit asked for five before it could start (and, after the first visit, each
through the service worker).

usage: inline_page.py SITE_FOLDER
"""
import os
import posixpath
import re
import sys

STYLE_SHEET = re.compile(r'<link rel="stylesheet" href="([^"]+)">')
MODULE = re.compile(r'<script type="module" src="([^"]+)"></script>')
# Addresses relative to the sheet: not data:, not absolute.
RELATIVE_URL = re.compile(r'url\("(?![a-z]+:|/)([^"]+)"\)')
FACE = re.compile(r'url\("([^"]+\.woff2)"\)')


def take(site, name, closing_tag):
    """The text of a site file, which the page will carry; the file itself goes."""
    path = os.path.join(site, name)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    os.remove(path)
    # Inside the HTML, the first closing tag would end the element early.
    if closing_tag in text.lower():
        sys.exit(f"{name} holds {closing_tag} and cannot be put into the page")
    return text


def style(site, name):
    # The sheet's own addresses are relative to its folder, and now to the page's.
    folder = posixpath.dirname(name)
    css = RELATIVE_URL.sub(lambda found: f'url("{posixpath.join(folder, found.group(1))}")',
                  take(site, name, "</style"))
    # The faces are asked for with the page, not once the menu's texts are laid out: until a
    # face arrives its texts stay blank.
    faces = "".join(f'<link rel="preload" href="{face}" as="font" type="font/woff2" crossorigin>\n'
                    for face in FACE.findall(css))
    return f"{faces}<style>\n{css.strip()}\n</style>"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    site = sys.argv[1]
    page = os.path.join(site, "index.html")
    with open(page, encoding="utf-8") as f:
        html = f.read()
    html = STYLE_SHEET.sub(lambda found: style(site, found.group(1)), html)
    html = MODULE.sub(lambda found: "<script type=\"module\">\n" +
                      take(site, found.group(1), "</script").strip() + "\n</script>", html)
    with open(page, "w", encoding="utf-8") as f:
        f.write(html)


main()
