#!/usr/bin/env bash
# Renders the program's icon, drawn as resources/icons/io.kelvor.Ledger.svg, into the PNG sizes
# that desktop menus and panels ask the icon theme for (resources/icons/hicolor/). The PNGs are
# kept in the repository, so building and installing need no SVG renderer.
#
# Usage: resources/make-icons.sh        (needs rsvg-convert, package librsvg2-bin)
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
NAME=io.kelvor.Ledger
SOURCE="$HERE/icons/$NAME.svg"
SIZES=(16 24 32 48 64 128 256)

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "make-icons.sh: rsvg-convert is needed (package librsvg2-bin)" >&2
    exit 1
fi

for size in "${SIZES[@]}"; do
    dir="$HERE/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$dir"
    rsvg-convert --width "$size" --height "$size" --format png --output "$dir/$NAME.png" "$SOURCE"
done

echo "icons written to $HERE/icons/hicolor"
