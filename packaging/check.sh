#!/usr/bin/env bash
# Builds the packages (`cmake --workflow --preset package`, into build/package/)
# and checks each as its user meets it:
# - the manual pages and CHANGELOG.md name the project's version;
# - lintian finds no error and no warning in the .deb;
# - the .deb installs with dpkg -i; the installed mkskills, run on the example
#   in a scratch directory, prints and writes exactly what the build's own does,
#   skilldump finds the files sound, skillcheck passes the example and fails a
#   broken list, man -w finds the three manual pages, and the consumer in
#   tests/package_consumer builds against it; then dpkg -r removes it all;
# - the .tar.gz, unpacked, does the same from its own bin/ and share/man/;
# - the Windows .zip holds exactly the programs, the documents and the example;
#   unpacked, its mkskills.exe under Wine prints and writes exactly what the
#   Linux build does, its skilldump.exe finds the files sound, and its
#   skillcheck.exe passes the example and fails a broken list;
# - `cmake --install` into a fresh prefix lays out the tree the README names,
#   and the consumer builds against it.
# Installs what it needs where missing (dpkg-dev and file for the .deb, lintian,
# man-db, MinGW-w64 and Wine for the .zip); needs root, or sudo, for dpkg.
# Stops when a mkskills package is installed already, rather than replace it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/jobs.sh"
cd "$root"
bash tools/need-packages.sh make dpkg-dev file lintian man-db g++-mingw-w64-x86-64-posix wine64
wine=$(bash "$root/tools/find-wine.sh" wine)
wine_run() { bash "$root/cmake/wine-run.sh" "$wine" "$@"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
fail() {
    echo "check.sh: FAILED: $*" >&2
    exit 1
}
step() {
    echo "check.sh: $*"
}
installed() {
    case "$(dpkg-query -W -f='${Status}' mkskills 2>/dev/null)" in
    *" ok installed") return 0 ;;
    *) return 1 ;;
    esac
}

installed && fail "a mkskills package is installed already; remove it first (dpkg -r mkskills)"

scratch="$(mktemp -d)"
we_installed=no
cleanup() {
    [ "$we_installed" = yes ] && installed && as_root dpkg -r mkskills >/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

step "building the packages"
cmake --workflow --preset package >"$scratch/package.log" 2>&1 || {
    cat "$scratch/package.log"
    fail "cmake --workflow --preset package"
}
out="$root/build/package"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")"
deb="$out/mkskills_${version}_$(dpkg --print-architecture).deb"
tgz="$out/mkskills-${version}-Linux.tar.gz"
zip="$out/mkskills-${version}-windows-x64.zip"
for package in "$deb" "$tgz" "$zip"; do
    [ -f "$package" ] || fail "no $package"
    (cd "$out" && sha256sum --quiet -c "$(basename "$package").sha256") ||
        fail "$(basename "$package") does not match its .sha256"
done

step "version $version in the manual pages and CHANGELOG.md"
for page in mkskills skilldump skillcheck; do
    grep -q "^\.TH ${page^^} 1 [-0-9]* \"mkskills $version\"$" "man/$page.1" ||
        fail "man/$page.1: its .TH line does not name mkskills $version"
done
# Above it, "## Unreleased" gathers what is not yet in a version.
[ "$(grep -m 1 '^## [0-9]' CHANGELOG.md | cut -d ' ' -f 2)" = "$version" ] ||
    fail "CHANGELOG.md: the newest version's section is not $version"

step "lintian $(basename "$deb")"
lintian_status=0
lintian --fail-on error,warning "$deb" >"$scratch/lintian.txt" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$scratch/lintian.txt" || true
[ "$lintian_status" -eq 0 ] || fail "lintian"
# cpack writes some characters of the description as XML entities ("&apos;").
dpkg-deb -f "$deb" Description | grep '&[a-z]*;' && fail "the .deb's description holds an entity"

# What the build's own mkskills prints and writes for the example.
mkdir "$scratch/expected"
cp examples/skills.xml "$scratch/expected/"
(cd "$scratch/expected" && "$out/app/mkskills" >console.txt) || fail "the build's mkskills"
# A list that mkskills refuses, for skillcheck: a skill left open.
printf '<skills>\n  <skill name="Knot Tying">\n</skills>\n' >"$scratch/broken.xml"

# check_skillcheck NAME COMMAND...: skillcheck, started by COMMAND, passes the
# example and fails the broken list at its place, with exit status 1.
check_skillcheck() {
    local name=$1 status=0 report
    shift
    [ "$("$@" --version | tr -d '\r')" = "skillcheck $version" ] || fail "$name: skillcheck --version"
    (cd "$scratch/expected" && "$@" >/dev/null) || fail "$name: skillcheck on the example exits $?"
    report=$(cd "$scratch" && "$@" broken.xml) || status=$?
    [ "$status" -eq 1 ] || fail "$name: skillcheck on a broken list exits $status"
    grep -q '^broken.xml:3:1: error: End tag name "skills" does not match start tag name "skill"\.$' <<<"$report" ||
        fail "$name: skillcheck reports on a broken list: $report"
}

# check_programs NAME BINDIR: the installed programs on the example.
check_programs() {
    local name=$1 bin=$2 dir="$scratch/$1-run"
    mkdir "$dir"
    cp examples/skills.xml "$dir/"
    (cd "$dir" && "$bin/mkskills" >console.txt) || fail "$name: mkskills exits $?"
    [ "$(head -n 1 "$dir/console.txt" | tr -d '\r')" = \
        "mkskills $version - skill file builder, (c) 2026 the mkskills authors" ] ||
        fail "$name: mkskills' first banner line is $(head -n 1 "$dir/console.txt")"
    for file in console.txt skills.idx skills.mul; do
        cmp -s "$dir/$file" "$scratch/expected/$file" || fail "$name: $file differs from the build's"
    done
    "$bin/skilldump" --check "$dir" >/dev/null || fail "$name: skilldump --check"
    [ "$("$bin/skilldump" --version)" = "skilldump $version" ] || fail "$name: skilldump --version"
    "$bin/skilldump" --help | grep -q '^Usage: skilldump ' || fail "$name: skilldump --help"
    check_skillcheck "$name" "$bin/skillcheck"
}
# check_manual NAME: man -w finds the pages where MANPATH (or the default) says.
check_manual() {
    local page
    for page in mkskills skilldump skillcheck; do
        man -w "$page" >/dev/null 2>&1 || fail "$1: man -w $page finds nothing"
        man "$page" 2>&1 >/dev/null | grep . && fail "$1: man $page complains"
    done
    return 0
}
# check_consumer NAME PREFIX: tests/package_consumer builds against PREFIX's
# CMake package and runs in its build folder, where it writes a file.
check_consumer() {
    local name=$1 prefix=$2 build="$scratch/$1-consumer"
    cmake -S tests/package_consumer -B "$build" -DCMAKE_PREFIX_PATH="$prefix" >"$build.log" 2>&1 &&
        cmake --build "$build" >>"$build.log" 2>&1 || {
        cat "$build.log"
        fail "$name: the consumer does not build"
    }
    [ "$(sed -n 's/^mkskills_DIR:PATH=//p' "$build/CMakeCache.txt")" = "$prefix/lib/cmake/mkskills" ] ||
        fail "$name: the consumer found another mkskills package"
    (cd "$build" && ./package_consumer >/dev/null) || fail "$name: the consumer fails"
}

step "dpkg -i $(basename "$deb")"
as_root dpkg -i "$deb" >/dev/null
we_installed=yes
check_programs deb /usr/bin
check_manual deb
check_consumer deb /usr
as_root dpkg -r mkskills >/dev/null
installed && fail "dpkg -r left mkskills installed"
for file in /usr/bin/mkskills /usr/bin/skilldump /usr/bin/skillcheck /usr/share/man/man1/mkskills.1.gz \
    /usr/share/man/man1/skillcheck.1.gz /usr/lib/cmake/mkskills; do
    [ ! -e "$file" ] || fail "dpkg -r left $file"
done

step "$(basename "$tgz")"
tar -xzf "$tgz" -C "$scratch"
unpacked="$scratch/mkskills-$version-Linux"
check_programs tgz "$unpacked/bin"
MANPATH="$unpacked/share/man" check_manual tgz
check_consumer tgz "$unpacked"

step "$(basename "$zip")"
top="mkskills-$version-windows-x64"
expected_files="$(printf "$top/%s\n" CHANGELOG.md README.md copyright.txt examples/ examples/skills.xml \
    mkskills.exe skillcheck.exe skilldump.exe skills.xsd)"
[ "$(cmake -E tar tf "$zip" | LC_ALL=C sort)" = "$expected_files" ] ||
    fail "the .zip holds $(cmake -E tar tf "$zip" | tr '\n' ' ')"
(cd "$scratch" && cmake -E tar xf "$zip")
dir="$scratch/zip-run"
mkdir "$dir"
cp examples/skills.xml "$dir/"
(cd "$dir" && wine_run "$scratch/$top/mkskills.exe" >console.txt) || fail "zip: mkskills.exe exits $?"
for file in console.txt skills.idx skills.mul; do
    cmp -s "$dir/$file" "$scratch/expected/$file" || fail "zip: $file differs from the Linux build's"
done
(cd "$dir" && wine_run "$scratch/$top/skilldump.exe" --check . >/dev/null) || fail "zip: skilldump.exe --check"
[ "$(wine_run "$scratch/$top/skilldump.exe" --version | tr -d '\r')" = "skilldump $version" ] ||
    fail "zip: skilldump.exe --version"
check_skillcheck zip wine_run "$scratch/$top/skillcheck.exe"

step "cmake --install build/package --prefix PREFIX"
prefix="$scratch/prefix"
cmake --install "$out" --prefix "$prefix" >/dev/null
for file in bin/mkskills bin/skilldump bin/skillcheck share/man/man1/mkskills.1 share/man/man1/skilldump.1 \
    share/man/man1/skillcheck.1 \
    share/doc/mkskills/README.md share/doc/mkskills/CHANGELOG.md share/doc/mkskills/copyright \
    share/doc/mkskills/examples/skills.xml share/doc/mkskills/skills.xsd include/mkskills/SkillFiles/SkillRecords.h include/mkskills/Host/Host.h \
    lib/mkskills/libskillfiles.a lib/cmake/mkskills/mkskillsConfig.cmake; do
    [ -f "$prefix/$file" ] || fail "install: no $file"
done
check_programs install "$prefix/bin"
check_consumer install "$prefix"

echo "check.sh: the .deb, the .tar.gz, the .zip and the install tree work"
