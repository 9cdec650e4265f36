#!/usr/bin/env bash
# Installs those of the Debian packages named on the command line that are
# missing, with apt-get, through sudo when not root. Where that cannot be done
# it stops, with exit status 1 and the one apt-get line to run. On a system
# without dpkg and apt-get it does nothing: the build then names what it lacks.
#
#   tools/need-packages.sh PACKAGE...
set -u

command -v dpkg-query >/dev/null && command -v apt-get >/dev/null || exit 0

missing=()
for package in "$@"; do
    case "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" in
    *" ok installed") ;;
    *) missing+=("$package") ;;
    esac
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install ${missing[*]}"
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
apt_install() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}
# A fresh machine may have no package lists yet, or stale ones.
if ! apt_install && ! { "${as_root[@]}" apt-get update -qq >/dev/null && apt_install; }; then
    echo "need-packages.sh: could not install ${missing[*]}; run: $line" >&2
    exit 1
fi
