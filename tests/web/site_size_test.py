#!/usr/bin/env python3
"""What a first visit to the page transfers, compressed as a static host sends it (gzip, or the
file as it is where it is compressed already), is at most 300 KB. Prints each file's share.

usage: site_size_test.py SITE_FOLDER
"""
import gzip
import json
import os
import sys

LIMIT = 300_000


def sent_size(path):
    with open(path, "rb") as f:
        data = f.read()
    return min(len(data), len(gzip.compress(data, 9)))


def main():
    site = sys.argv[1]
    with open(os.path.join(site, "offline-files.json"), encoding="utf-8") as f:
        files = json.load(f)
    sizes = {name: sent_size(os.path.join(site, name)) for name in files}
    for name, size in sorted(sizes.items(), key=lambda item: -item[1]):
        print(f"{size:>8}  {name}")
    total = sum(sizes.values())
    print(f"{total:>8}  in all, {len(files)} files (limit {LIMIT})")
    sys.exit(0 if total <= LIMIT else 1)


if __name__ == "__main__":
    main()
