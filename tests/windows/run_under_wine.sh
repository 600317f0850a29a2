#!/usr/bin/env bash
# Runs the tests of a Windows build tree (cmake/mingw-w64.cmake) under wine, in the tree's own
# wine prefix. Its first start makes the prefix, which takes a while; later runs reuse it.
set -euo pipefail

build=$(realpath "$1")
export WINEPREFIX=$build/wine WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  start=$SECONDS
  # Only the 64-bit half of wine is installed; the 32-bit one's absence is told and harmless.
  wine wineboot --init 2>&1 | grep -v 'syswow64' || true
  echo "wine prefix made in $((SECONDS - start)) s"
fi

# The tests save thousands of files and flush each to the disk: in memory that costs nothing.
temporary=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "$build")/velmor-wine.XXXXXX")
trap 'rm -rf "$temporary"; wineserver -k 2>/dev/null || true' EXIT
for name in TEMP TMP; do
  wine reg add 'HKCU\Environment' /v "$name" /d "Z:${temporary//\//\\}" /f >/dev/null
done

cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
# What the copies recording at once did, each and together.
grep -E '^copy [0-9]+:|copies x' Testing/Temporary/LastTest.log
