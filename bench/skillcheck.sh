#!/usr/bin/env bash
# skillcheck's time and peak memory beside mkskills' on the same input, with
# /usr/bin/time -v: the plain document of 1,000,000 skills (no diagnostics) and
# one of 1,000,000 skills with a warning each, in both report formats. Prints
# the median of RUNS runs of each, the machine named first.
#
#   RUNS=3     runs of each measurement
#   SKILLS=1000000
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/jobs.sh"
RUNS="${RUNS:-3}"
SKILLS="${SKILLS:-1000000}"

cmake --workflow --preset bench >/dev/null
bin="$root/build/bench"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, $(uname -sr)"
mkdir -p "$work/plain" "$work/warned"
"$bin/bench/gen_skills" plain "$SKILLS" "$work/plain/skills.xml"
seq 0 $((SKILLS - 1)) | awk 'BEGIN { print "<skills>" } { printf "<skill name=\"s%d\" usable=\"1\"/>\n", $1 }
                              END { print "</skills>" }' >"$work/warned/skills.xml"

# One run: "wall user sys peak-KiB".
measure() {
    /usr/bin/time -v "$@" >"$work/out" 2>"$work/time" || true
    awk -F': ' '/Elapsed/ { n = split($2, t, ":"); w = t[n] + (n > 1 ? t[n-1] * 60 : 0) }
                /User time/ { u = $2 } /System time/ { s = $2 } /Maximum resident/ { m = $2 }
                END { printf "%.2f %.2f %.2f %d\n", w, u, s, m }' "$work/time"
}

printf '%-8s %-26s %8s %8s %8s %10s\n' document program wall user sys peak-MiB
for doc in plain warned; do
    cd "$work/$doc"
    for what in mkskills "skillcheck" "skillcheck --format=sarif"; do
        case "$what" in
        mkskills) cmd=("$bin/app/mkskills") ;;
        skillcheck) cmd=("$bin/skillcheck/skillcheck") ;;
        *) cmd=("$bin/skillcheck/skillcheck" --format=sarif) ;;
        esac
        for _ in $(seq "$RUNS"); do measure "${cmd[@]}"; done | sort -n | awk -v doc="$doc" -v what="$what" -v runs="$RUNS" '
            { line[NR] = $0 } END { split(line[int((runs + 1) / 2)], f, " ")
              printf "%-8s %-26s %8.2f %8.2f %8.2f %10.1f\n", doc, what, f[1], f[2], f[3], f[4] / 1024 }'
    done
done
