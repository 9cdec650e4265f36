#!/usr/bin/env bash
# Installs those of the Debian packages named on the command line that are
# missing, with apt-get, as root or through sudo. Where that cannot be done it
# stops, with exit status 1 and the one apt-get line to run. On a system
# without dpkg and apt-get it does nothing: the build then names what it lacks.
#
#   tools/need-packages.sh [--no-install-recommends] PACKAGE...
#
# Every script of the project installs through here. The package lists are
# refreshed (apt-get update) only when apt-get cannot find or fetch a package
# without it, as on a fresh machine that has none yet, or stale ones.
set -euo pipefail

options=()
while [ $# -gt 0 ] && [ "$1" = --no-install-recommends ]; do
    options+=("$1")
    shift
done

command -v dpkg-query >/dev/null && command -v apt-get >/dev/null || exit 0

missing=()
for package in "$@"; do
    case "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" in
    *" ok installed") ;;
    *) missing+=("$package") ;;
    esac
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install ${options[*]:+${options[*]} }${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
    line="sudo $line"
else
    echo "need-packages.sh: missing ${missing[*]}; as root, run: $line" >&2
    exit 1
fi

echo "need-packages.sh: installing ${missing[*]}" >&2
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
apt_install() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq "${options[@]}" "${missing[@]}" >/dev/null 2>"$errors"
}
give_up() {
    cat "$errors" >&2
    echo "need-packages.sh: could not install ${missing[*]}; run: $line" >&2
    exit 1
}
apt_install && exit 0
# What apt-get says when its package lists are missing or out of date; any
# other failure (a held lock, a conflict) is not mended by refreshing them.
grep -qE 'Unable to locate package|has no installation candidate|Unable to fetch|Failed to fetch' "$errors" ||
    give_up
echo "need-packages.sh: refreshing the package lists" >&2
"${as_root[@]}" apt-get update -qq >/dev/null 2>"$errors" || give_up
apt_install || give_up
