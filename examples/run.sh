#!/usr/bin/env bash
# Builds mkskills, skilldump and skillcheck and runs mkskills on
# examples/skills.xml in a scratch directory, then shows the console output,
# both files in hex and the files as skilldump reads them back. Last, it runs
# skillcheck on a copy of the example with three typical mistakes put in, to
# show what a report looks like, what --diff would mend and what --fix leaves.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/jobs.sh"
bin="$root/build/release"
bash "$root/tools/need-packages.sh" make

# The two steps of "cmake --workflow --preset release", run one by one: the
# workflow holds its steps' output back until the end when it goes to a pipe.
# Of the build's output only the line for each finished target is shown;
# compiler errors go to standard error and show in full.
echo "--- building mkskills, skilldump and skillcheck (release preset; about 20 s the first time)"
cd "$root"
echo "    configuring build/release"
cmake --preset release >/dev/null
echo "    compiling"
cmake --build --preset release | while IFS= read -r line; do
    case "$line" in *"] Built target "*) echo "    $line" ;; esac
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$root/examples/skills.xml" "$scratch/"
cd "$scratch"

echo "--- mkskills in a scratch directory with a copy of examples/skills.xml"
status=0
"$bin/app/mkskills" || status=$?
echo "--- exit status: $status"
echo "--- skills.idx ($(wc -c < skills.idx) bytes)"
od -A d -t x1 skills.idx
echo "--- skills.mul ($(wc -c < skills.mul) bytes)"
od -A d -t x1z skills.mul
echo "--- skilldump: the records as read back"
"$bin/skilldump/skilldump" || true
echo "--- skilldump --check"
"$bin/skilldump/skilldump" --check || true

# Three typical mistakes, put into lines of examples/skills.xml: a misspelt
# attribute, a useable value that is not a number, and one that does not fit
# in the byte stored.
sed -e 's/"Cloud Reading" useable=/"Cloud Reading" usable=/' \
    -e 's/"Moss Gardening" useable="1"/"Moss Gardening" useable="300"/' \
    -e 's|<useable>1</useable>|<useable>yes</useable>|' \
    skills.xml > mistakes.xml
echo "--- skillcheck mistakes.xml: the example with three mistakes put in"
# skillcheck exits 1 when a file has an error, as this one does on purpose.
"$bin/skillcheck/skillcheck" mistakes.xml || true
echo "--- skillcheck --diff mistakes.xml: what --fix would change"
"$bin/skillcheck/skillcheck" --diff mistakes.xml || true
echo "--- skillcheck --fix mistakes.xml: mended in place, and what is left to the user"
"$bin/skillcheck/skillcheck" --fix mistakes.xml || true
