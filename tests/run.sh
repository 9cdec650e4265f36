#!/usr/bin/env bash
# The README's test command: builds everything and runs every test (the "test"
# workflow preset, warnings are errors), after installing what a Debian machine
# with only a compiler and CMake lacks for it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/jobs.sh"
cd "$root"
bash tools/need-packages.sh make libgtest-dev nlohmann-json3-dev
cmake --workflow --preset test
