#!/bin/bash
# Lints the manual pages: `mandoc -T lint` and `groff -man -ww -z` must print
# nothing for any page. Installs mandoc (and groff, where missing) first.
set -u

cd "$(dirname "$0")" || exit 2
pages=(mkskills.1 skilldump.1 skillcheck.1)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs the Debian package $1; refreshes the package lists only when the
# first try fails.
install_package() {
    echo "lint.sh: installing $1" >&2
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get install -y -qq "$1" >/dev/null && return 0
    as_root apt-get update -qq >/dev/null &&
        as_root apt-get install -y -qq "$1" >/dev/null && return 0
    echo "lint.sh: cannot install $1" >&2
    exit 2
}

# groff can set a manual page with every warning on, and says nothing about it.
groff_man_works() {
    command -v groff >/dev/null &&
        [ -z "$(printf '.TH T 1\n.SH NAME\nt \\- t\n' | groff -man -ww -z 2>&1)" ]
}

command -v mandoc >/dev/null || install_package mandoc
if ! groff_man_works; then
    command -v groff >/dev/null || install_package groff-base
    groff_man_works || install_package groff
fi

status=0
for page in "${pages[@]}"; do
    for tool in "mandoc -T lint" "groff -man -ww -z"; do
        # shellcheck disable=SC2086 # the tool's words split on purpose
        output=$($tool "$page" 2>&1)
        if [ -n "$output" ]; then
            printf '%s %s:\n%s\n' "$tool" "$page" "$output"
            status=1
        else
            printf '%s %s: clean\n' "$tool" "$page"
        fi
    done
done
exit "$status"
