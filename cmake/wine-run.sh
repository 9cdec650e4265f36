#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, for CTest and the test
# discovery: wine-run.sh WINE PROGRAM [ARGUMENT...]
#
# Now and then a Wine client meets its server going away as it starts ("wine
# client error:0: recvmsg: Connection reset by peer") and fails before the
# program runs at all. Such a start is tried again, up to three times; any
# other outcome, failures included, is the program's own and passes through.
set -euo pipefail
wine=$1
shift
export WINEDEBUG=-all
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for attempt in 1 2 3; do
    status=0
    "$wine" "$@" 2>"$errors" || status=$?
    if [ "$status" -eq 0 ] || ! grep -q '^wine client error' "$errors" || [ "$attempt" -eq 3 ]; then
        cat "$errors" >&2
        exit "$status"
    fi
    echo "wine-run.sh: Wine failed to start $1; trying again" >&2
    sleep 1
done
