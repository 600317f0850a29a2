#!/usr/bin/env python3
"""Puts the page's style sheets and its module into its HTML and removes their files, and has the
faces the sheets name asked for at once. The menu then waits on two requests only, the page and
the wasm, where a visit asked for five before it could start (and, after the first visit, each
through the service worker). Then gives the page its Content-Security-Policy: what it carries
by hash, everything else from its own origin only, and the table server's origin, where one is
given, as the one other place the page may talk to, and tells the page its address.

usage: inline_page.py SITE_FOLDER [TABLE_SERVER_ORIGIN]
"""
import base64
import hashlib
import os
import posixpath
import re
import sys

STYLE_SHEET = re.compile(r'<link rel="stylesheet" href="([^"]+)">')
MODULE = re.compile(r'<script type="module" src="([^"]+)"></script>')
# Addresses relative to the sheet: not data:, not absolute.
RELATIVE_URL = re.compile(r'url\("(?![a-z]+:|/)([^"]+)"\)')
FACE = re.compile(r'url\("([^"]+\.woff2)"\)')
CARRIED = re.compile(r'<(script|style)(?: type="module")?>(.*?)</\1>', re.DOTALL)
CHARSET = '<meta charset="utf-8">'
ORIGIN = re.compile(r"https?://[A-Za-z0-9.-]+(:[0-9]{1,5})?")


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


def policy(html, tables_origin):
    """What the page may load and run: the scripts and styles it carries, each by its hash; the
    engine, compiled from its wasm; its own files, its service worker and its manifest; and
    nothing else, but requests to the table server where there is one."""
    carried = {"script": [], "style": []}
    for kind, text in CARRIED.findall(html):
        digest = base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode()
        carried[kind].append(f"'sha256-{digest}'")
    connect = " ".join(["'self'"] + ([tables_origin] if tables_origin else []))
    return "; ".join([
        "default-src 'none'",
        " ".join(["script-src 'self' 'wasm-unsafe-eval'"] + carried["script"]),
        " ".join(["style-src"] + carried["style"]),
        "img-src 'self'", "font-src 'self'", f"connect-src {connect}", "manifest-src 'self'",
        "worker-src 'self'", "base-uri 'none'", "form-action 'none'",
    ])


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip())
    site = sys.argv[1]
    tables_origin = sys.argv[2] if len(sys.argv) == 3 else ""
    # It goes into the policy and an attribute as it is: an origin and nothing more.
    if tables_origin and not ORIGIN.fullmatch(tables_origin):
        sys.exit(f"{tables_origin} is not an origin such as https://host:port")
    page = os.path.join(site, "index.html")
    with open(page, encoding="utf-8") as f:
        html = f.read()
    html = STYLE_SHEET.sub(lambda found: style(site, found.group(1)), html)
    html = MODULE.sub(lambda found: "<script type=\"module\">\n" +
                      take(site, found.group(1), "</script").strip() + "\n</script>", html)
    # Before anything it governs: the browser takes a policy only for what follows it.
    if CHARSET not in html:
        sys.exit(f"the page has no {CHARSET} to put its policy after")
    # The page finds its table server where the policy lets it go.
    server = f'\n<meta name="velmor-tables" content="{tables_origin}">' if tables_origin else ""
    html = html.replace(CHARSET, CHARSET + '\n<meta http-equiv="Content-Security-Policy" content="'
                        + policy(html, tables_origin) + '">' + server, 1)
    with open(page, "w", encoding="utf-8") as f:
        f.write(html)


main()
