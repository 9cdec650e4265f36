#!/usr/bin/env bash
# Runs every test of the coverage preset (g++ --coverage, unoptimised, in
# build/coverage/) and prints the lines and branches of the programs' own code
# that no test reaches, then the totals; there is no threshold to pass.
#
#   tools/coverage.sh
#
# The programs' own code: app/, XMLReader/, Strlib/, Host/ (but HostWin32.cpp,
# which only the Windows build compiles), SkillFiles/, skilldump/ and
# skillcheck/. Branches that only C++ exceptions take, and those the compiler
# itself knows cannot be taken, are left out: they are the compiler's, not the
# code's. Installs gcovr (and what tests/run.sh installs) where missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/jobs.sh"
cd "$root"
bash tools/need-packages.sh make libgtest-dev nlohmann-json3-dev gcovr
build="$root/build/coverage"

log="$build/workflow.log"
mkdir -p "$build"
# The counts of an earlier run would add to this one's.
find "$build" -name '*.gcda' -delete
# The notes of a source that has gone since (moved or deleted) would show as a
# file that no test reaches: CMake names each after its source, as
# DIR/CMakeFiles/TARGET.dir/SOURCE.gcno, with ".." as "__".
while IFS= read -r -d '' note; do
    object="${note#"$build"/}"
    dir="${object%%CMakeFiles/*}"
    source="${object#*CMakeFiles/*.dir/}"
    source="$root/$dir${source//__/..}"
    [ -e "${source%.gcno}" ] || rm -f "$note" "${note%.gcno}.o"
done < <(find "$build" -path '*/CMakeFiles/*.dir/*' -name '*.gcno' -print0)
echo "coverage.sh: building and testing the coverage preset (log: $log)" >&2
status=0
cmake --workflow --preset coverage >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    if ! grep -q 'tests passed' "$log"; then
        cat "$log" >&2
        echo "coverage.sh: the coverage preset does not build" >&2
        exit 1
    fi
    # A test that fails leaves its lines unreached, which the list then shows.
    grep -E '\*\*\*|Failed|tests passed' "$log" >&2
    echo "coverage.sh: some tests failed (see $log); the list counts the others" >&2
fi

# CMake's check of the compiler leaves counts of its own, which are not ours.
report="$build/coverage.json"
gcovr --root "$root" --object-directory "$build" \
    --filter '(app|XMLReader|Strlib|Host|SkillFiles|skilldump|skillcheck)/' \
    --exclude 'Host/HostWin32\.cpp' \
    --exclude-throw-branches --exclude-unreachable-branches \
    --exclude-directories '.*/CMakeFiles/[0-9.]+$' \
    --json "$report" "$build"

# One line per unreached line, and per line with a branch never taken, in
# file and line order; then the totals.
python3 - "$report" <<'PYTHON'
import json, sys
files = sorted(json.load(open(sys.argv[1]))["files"], key=lambda f: f["file"])
lines = lines_hit = branches = branches_hit = 0
for entry in files:
    name = entry["file"]
    for line in sorted(entry["lines"], key=lambda l: l["line_number"]):
        if line.get("gcovr/noncode") or line.get("gcovr/excluded"):
            continue
        number = line["line_number"]
        lines += 1
        lines_hit += line["count"] > 0
        taken = [b["count"] > 0 for b in line["branches"]]
        branches += len(taken)
        branches_hit += sum(taken)
        if line["count"] == 0:
            print(f"{name}:{number}: line not run")
        elif not all(taken):
            missed = [str(i) for i, t in enumerate(taken) if not t]
            print(f"{name}:{number}: branch {', '.join(missed)} of {len(taken)} never taken")
def share(part, whole):
    return f"{part} of {whole} ({100.0 * part / whole:.1f}%)" if whole else "none"
print(f"coverage: {len(files)} files; lines run: {share(lines_hit, lines)}; "
      f"branches taken: {share(branches_hit, branches)}")
PYTHON
