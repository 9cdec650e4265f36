#!/usr/bin/env bash
# tools/check-includes.sh on small made-up trees, one file each: every include
# below must pass or fail the check as the table says, and a failure must name
# the file and line. CTest runs it as the test include_layers_cases.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/tools/check-includes.sh"

# Expected exit status, the file, then the line it holds.
cases=(
    '1 Strlib/Text.h #include "Host/Host.h"'
    '1 Strlib/Text.cpp #include <unistd.h>'
    '1 SkillFiles/Records.cpp #include <windows.h>'
    '1 SkillFiles/Records.h #include <nlohmann/json.hpp>'
    '1 XMLReader/Node.cpp #include "XMLNode.h"'
    '1 XMLReader/Node.cpp #include "app/Driver.h"'
    '1 skilldump/Dump.cpp #include "app/Driver.h"'
    '1 app/Driver.cpp #include <skillcheck/Report.h>'
    '1 app/Driver.cpp #include <gtest/gtest.h>'
    '1 fuzz/Fuzz.cpp #include "tests/ScratchDir.h"'
    '1 tests/package_consumer/main.cpp #include "app/Driver.h"'
    '1 docs/Stray.cpp #include <string>'
    '1 skillcheck/SarifReport.cpp #include <windows.h>'
    '1 bench/peers/Peer.h #include "tests/support/Skills.h"'
    '0 Strlib/Text.cpp #include "Strlib/Strlib.h"'
    '0 Host/HostPosix.cpp #include <unistd.h>'
    '0 XMLReader/Node.cpp #  include "Host/Host.h"'
    '1 skillcheck/Sarif.cpp #include <nlohmann/json.hpp>'
    '0 tests/Sarif.cpp #include <nlohmann/json.hpp>'
    '0 fuzz/Fuzz.cpp #include "tests/support/InputChecks.h"'
    '0 tests/Test.cpp #include <sys/wait.h>'
    '0 bench/peers/Builder.cpp #include <libxml/parser.h>'
    '0 bench/peers/Peer.h #include "tests/support/Banner.h"'
)

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
number=0
for entry in "${cases[@]}"; do
    read -r expected file line <<<"$entry"
    number=$((number + 1))
    tree="$scratch/$number"
    mkdir -p "$tree/$(dirname "$file")"
    printf '// made up for the check\n%s\n' "$line" >"$tree/$file"
    status=0
    output="$(bash "$check" "$tree" 2>&1)" || status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "cases.sh: $file with $line: exit status $status, not $expected:"$'\n'"$output"
        failures=$((failures + 1))
    elif [ "$expected" -ne 0 ] && [[ "$output" != *"$file:"* ]]; then
        echo "cases.sh: $file with $line: the failure does not name the file:"$'\n'"$output"
        failures=$((failures + 1))
    fi
done
if [ "$failures" -ne 0 ]; then
    echo "cases.sh: $failures of ${#cases[@]} cases failed"
    exit 1
fi
echo "cases.sh: ${#cases[@]} cases pass or fail the check as they should"
