#!/usr/bin/env bash
# Prints the path of Wine's loader, or with "wineserver" of its server, for the
# scripts that run the Windows build: WINE or WINESERVER when set, else the one
# on the PATH, else where Debian puts it, off the PATH.
#
#   tools/find-wine.sh [wine|wineserver]
set -euo pipefail

case "${1:-wine}" in
wine) echo "${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}" ;;
wineserver) echo "${WINESERVER:-$(command -v wineserver || command -v wineserver64 || echo /usr/lib/wine/wineserver64)}" ;;
*)
    echo "usage: find-wine.sh [wine|wineserver]" >&2
    exit 2
    ;;
esac
