#!/usr/bin/env bash
# The Windows build against the Linux build: the same documents, each run in a
# scratch directory of its own, must give the same console bytes, exit status
# and files. The one difference allowed is the module name in the report
# ("mkskills.exe" where Linux says "mkskills"); the report's address, one value
# per kind of error, must be the same as well.
#
# usage: differential.sh [LINUX_BUILD [WINDOWS_BUILD [GENERATED]]]
# The builds are the binary directories of the presets test and windows. The
# documents: examples/skills.xml, fuzz/corpus/, fuzz/regressions/ and fixed
# cases (every refusal, missing and unreadable files), each run by mkskills
# itself; and GENERATED random documents (default 3000), run in-process by
# batch_run, the same driver and host layer without a process start per run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
linux=$(realpath "${1:-$root/build/default}")
windows=$(realpath "${2:-$root/build/windows}")
generated=${3:-3000}

wine=$(bash "$root/tools/find-wine.sh" wine)
wineserver=$(bash "$root/tools/find-wine.sh" wineserver)
export WINEDEBUG=-all

work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

python3 "$here/generate.py" "$work/cases" "$generated"
for file in "$root/examples/skills.xml" "$root"/fuzz/corpus/* "$root"/fuzz/regressions/*; do
    case=$work/cases/$(basename "$(dirname "$file")")-$(basename "$file")
    mkdir "$case"
    cp "$file" "$case/skills.xml"
done
cp -a "$work/cases" "$work/linux"
cp -a "$work/cases" "$work/windows"
names=$(cd "$work/cases" && ls)
single=$(printf '%s\n' $names | grep -v '^gen-')
batched=$(printf '%s\n' $names | grep '^gen-' || true)

for name in $single; do
    (cd "$work/linux/$name" && status=0 && "$linux/app/mkskills" > "../$name.console" || status=$?
     echo "$status" > "../$name.status")
done
(cd "$work/linux" && printf '%s\n' $batched | "$linux/tests/batch_run" mkskills)

# The Windows runs of mkskills.exe from one batch file, and batch_run: in one
# Wine session kept up by a persistent server, since starting Wine costs far
# more than a run.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
exe=$(windows_path "$windows/app/mkskills.exe")
{
    printf '@echo off\r\n'
    for name in $single; do
        printf 'cd /d "%s"\r\n' "$(windows_path "$work/windows/$name")"
        printf '"%s" > "..\\%s.console"\r\n' "$exe" "$name"
        printf '> "..\\%s.status" echo %%ERRORLEVEL%%\r\n' "$name"
    done
    printf 'exit /b 0\r\n'
} > "$work/run.bat"
start=$SECONDS
"$wineserver" -p60 || true
bash "$root/cmake/wine-run.sh" "$wine" cmd /c "$(windows_path "$work/run.bat")" < /dev/null
(cd "$work/windows" && printf '%s\n' $batched | "$wine" "$windows/tests/batch_run.exe" mkskills.exe)
echo "differential: the Windows runs took $((SECONDS - start)) s"

python3 - "$work" $names <<'PYTHON'
import os, re, sys
work, names = sys.argv[1], sys.argv[2:]
report = {
    "linux": re.compile(rb"(^|\r\n)Exception (\w+) in module mkskills at ([0-9A-F]{8})\.\n"),
    "windows": re.compile(rb"(^|\r\n)Exception (\w+) in module mkskills\.exe at ([0-9A-F]{8})\.\n"),
}
def read(path):
    with open(path, "rb") as f:
        return f.read()
def files(top):
    found = {}
    for dirpath, dirnames, filenames in os.walk(top):
        for d in dirnames:
            found[os.path.relpath(os.path.join(dirpath, d), top) + "/"] = None
        for f in filenames:
            found[os.path.relpath(os.path.join(dirpath, f), top)] = read(os.path.join(dirpath, f))
    return found
differences, kinds = [], {}
for name in names:
    result = {}
    for build in ("linux", "windows"):
        status_file = os.path.join(work, build, name + ".status")
        status = read(status_file).strip() if os.path.exists(status_file) else b"(not run)"
        console = read(os.path.join(work, build, name + ".console"))
        masked, reports = report[build].subn(rb"\1Exception \2 in module MODULE at \3.\n", console)
        result[build] = (status, masked, files(os.path.join(work, build, name)))
        if build == "linux":
            match = report[build].search(console)
            kind = match.group(2).decode() if match else "none"
            kinds[kind] = kinds.get(kind, 0) + 1
    for part, what in enumerate(("exit status", "console", "files")):
        if result["linux"][part] != result["windows"][part]:
            differences.append("%s: %s differs" % (name, what))
print("differential: %d runs; reports by kind: %s" % (len(names), ", ".join("%s %d" % k for k in sorted(kinds.items()))))
for line in differences[:40]:
    print("  " + line)
if differences:
    print("differential: %d differences between the Linux and the Windows build" % len(differences))
    sys.exit(1)
print("differential: no difference")
PYTHON
