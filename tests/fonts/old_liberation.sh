#!/bin/sh
# Unpacks Debian's fonts-liberation 1.x into FOLDER/package, once per build tree, and checks that in
# the font list of FOLDER/fonts.conf its older faces stand for the names the game draws with.
# Usage: old_liberation.sh FOLDER
set -eu
folder=$1

if [ ! -d "$folder/package" ]; then
    rm -rf "$folder/download" "$folder/package.partial"
    mkdir -p "$folder/download"
    if ! (cd "$folder/download" && apt-get download fonts-liberation); then
        echo "could not fetch fonts-liberation; is the package list up to date (apt-get update)?" >&2
        exit 1
    fi
    dpkg-deb -x "$folder"/download/fonts-liberation_*.deb "$folder/package.partial"
    mv "$folder/package.partial" "$folder/package"
fi

for face in "Liberation Serif" "Liberation Serif:bold" "Liberation Sans" "Liberation Sans:bold"; do
    # The version is a 16.16 fixed-point number: 131072 is 2.0.
    found=$(FONTCONFIG_FILE="$folder/fonts.conf" fc-match -f '%{family[0]}|%{fontversion}' "$face")
    if [ "${found%|*}" != "${face%:*}" ] || [ "${found#*|}" -ge 131072 ]; then
        echo "$face is $found in $folder/fonts.conf, not a fonts-liberation 1.x face" >&2
        exit 1
    fi
    echo "$face: ${found%|*}" "$(awk "BEGIN { printf \"version %.2f\", ${found#*|} / 65536 }")"
done
