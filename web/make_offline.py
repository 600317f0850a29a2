#!/usr/bin/env python3
"""Finishes the site's service worker: the files the page needs at once (every file but the
install icons, fetched when asked for) and a version
made from the bytes of all of them; and offline-files.json, the list of what a first visit
fetches (those files and the worker), which the size check reads.

usage: make_offline.py SITE_FOLDER
"""
import gzip
import hashlib
import json
import os
import re
import sys

# Fetched only when an install asks for them; the service worker keeps them then. The pictures of
# every pixel ratio are kept at once: a zoom or another screen may ask for any of them offline.
ON_DEMAND = re.compile(r"^art/icon-(maskable-)?(180|192|512)\.png$|^faces/LICENSE$")
NOT_SERVED = {"service-worker.js", "offline-files.json"}


def site_files(site):
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path not in NOT_SERVED and not path.endswith(".py"):
                yield path


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    site = sys.argv[1]
    files = sorted(site_files(site))
    digest = hashlib.sha256()
    for path in files:
        digest.update(path.encode())
        with open(os.path.join(site, path), "rb") as f:
            digest.update(f.read())
    # The page is fetched as the folder itself.
    page = ["./"] if "index.html" in files else []
    at_once = page + [path for path in files if not ON_DEMAND.match(path) and path != "index.html"]
    worker = os.path.join(site, "service-worker.js")
    with open(worker, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(at_once))
    with open(worker, "w", encoding="utf-8") as f:
        f.write(text)
    with open(os.path.join(site, "offline-files.json"), "w", encoding="utf-8") as f:
        json.dump(["index.html" if path == "./" else path for path in at_once] + ["service-worker.js"],
                  f, indent=0)


if __name__ == "__main__":
    main()
