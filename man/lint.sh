#!/usr/bin/env bash
# Lints the manual pages: `mandoc -T lint` and `groff -man -ww -z` must print
# nothing for any page. Installs mandoc (and groff, where missing) first.
set -euo pipefail

cd "$(dirname "$0")" || exit 2
pages=(mkskills.1 skilldump.1 skillcheck.1)

# Installs the Debian package $1.
install_package() {
    bash ../tools/need-packages.sh "$1" || {
        echo "lint.sh: cannot install $1" >&2
        exit 2
    }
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
        # Its exit status says no more than its output does.
        # shellcheck disable=SC2086 # the tool's words split on purpose
        output=$($tool "$page" 2>&1) || true
        if [ -n "$output" ]; then
            printf '%s %s:\n%s\n' "$tool" "$page" "$output"
            status=1
        else
            printf '%s %s: clean\n' "$tool" "$page"
        fi
    done
done
exit "$status"
