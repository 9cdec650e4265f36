#!/usr/bin/env bash
# Checks the layers of docs/layout.md: each folder's C++ files include only
# what that folder may use, and every include of the project's own headers
# names its folder ("XMLReader/XMLNode.h"). Prints each include that breaks
# this, as FILE:LINE, and exits 1 when there is one.
#
#   tools/check-includes.sh [ROOT]
#
# ROOT defaults to this source tree; in a Git work tree the files Git knows
# (tracked, or new and not ignored) are checked, elsewhere every C++ file but
# those under build/. CTest runs it as the test include_layers.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"

# A folder (the longest that holds the file counts), then what its files may
# include besides the folder's own: other folders of the project (each a path
# prefix) and kinds of headers from outside it:
#   std        the C++ standard library (with the C headers it includes)
#   system     the system's own headers (POSIX, Windows), anything not named here
#   gtest      GoogleTest
#   json       nlohmann's JSON library (the tests read skillcheck's SARIF log with it)
#   benchmark  Google Benchmark
#   peers      the XML libraries the benchmark compares the reader with
# A file named in full (tests/support/Banner.h) allows that file alone.
lower="Strlib/ Host/ SkillFiles/ XMLReader/ app/ skilldump/ skillcheck/"
layers=(
    "Strlib/ std"
    "Host/ std system"
    "SkillFiles/ std Host/"
    "XMLReader/ std Strlib/ Host/"
    "app/ std XMLReader/ SkillFiles/ Strlib/ Host/"
    "skilldump/ std SkillFiles/ Strlib/ Host/"
    "skillcheck/ std app/ XMLReader/ SkillFiles/ Strlib/ Host/"
    "tests/ std system $lower gtest json"
    # A stranger's program, built against the installed skill-file module.
    "tests/package_consumer/ std SkillFiles/ Host/"
    "fuzz/ std system $lower tests/support/"
    "bench/ std system $lower tests/support/Banner.h benchmark peers"
)

std_headers=" algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
    concepts condition_variable coroutine deque exception execution expected filesystem format
    forward_list fstream functional future generator initializer_list iomanip ios iosfwd iostream
    istream iterator latch limits list locale map mdspan memory memory_resource mutex new numbers
    numeric optional ostream print queue random ranges ratio regex scoped_allocator semaphore set
    shared_mutex source_location span spanstream sstream stack stacktrace stdexcept stop_token
    streambuf string string_view strstream syncstream system_error thread tuple type_traits
    typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
    cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
    assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h
    stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h "
std_headers="$(tr -s ' \n' ' ' <<<"$std_headers")"

# The kind of an outside header, or "project" for one of the project's own.
kind_of() {
    local header=$1 folder
    for folder in $lower tests/ fuzz/ bench/; do
        [[ "$header" == "$folder"* ]] && { echo project; return; }
    done
    case "$header" in
    gtest/* | gmock/*) echo gtest ;;
    nlohmann/*) echo json ;;
    benchmark/*) echo benchmark ;;
    pugixml.hpp | tinyxml2.h | expat.h | expat_external.h | libxml/*) echo peers ;;
    *)
        if [[ "$std_headers" == *" $header "* ]]; then echo std; else echo system; fi
        ;;
    esac
}

# The row of layers for a file: its folder, then what it may use.
layer_of() {
    local file=$1 row folder best="" best_folder=""
    for row in "${layers[@]}"; do
        folder="${row%% *}"
        if [[ "$file" == "$folder"* ]] && [ ${#folder} -gt ${#best_folder} ]; then
            best=$row
            best_folder=$folder
        fi
    done
    echo "$best"
}

cd "$root"
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c')
else
    mapfile -t files < <(find . -path ./build -prune -o -type f \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.c' \) -print |
        sed 's|^\./||' | LC_ALL=C sort)
fi

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
failures=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}
checked=0
for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    checked=$((checked + 1))
    layer="$(layer_of "$file")"
    if [ -z "$layer" ]; then
        fail "$file: in no folder that docs/layout.md gives layers to"
        continue
    fi
    own="${layer%% *}"
    uses="${layer#* }"
    may=" $uses "
    while IFS=: read -r line text; do
        [[ "$text" =~ $include ]] || continue
        quote="${BASH_REMATCH[1]}"
        header="${BASH_REMATCH[2]}"
        kind="$(kind_of "$header")"
        if [ "$kind" = project ]; then
            [[ "$header" == "$own"* ]] && continue
            allowed=no
            for use in $may; do
                # A folder ("Host/") allows what is in it; a file, itself alone.
                [[ ( "$use" == */ && "$header" == "$use"* ) || "$header" == "$use" ]] && allowed=yes
            done
            [ "$allowed" = yes ] ||
                fail "$file:$line: ${own%/} may not include \"$header\" (allowed: $uses)"
        elif [ "$quote" = '"' ]; then
            fail "$file:$line: \"$header\" names no folder of the project: include it as \"FOLDER/$header\""
        elif [[ "$may" != *" $kind "* ]]; then
            fail "$file:$line: ${own%/} may not include <$header> ($kind; allowed: $uses)"
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done
if [ "$failures" -ne 0 ]; then
    echo "check-includes.sh: $failures includes break the layers of docs/layout.md"
    exit 1
fi
echo "check-includes.sh: the includes of $checked files keep to the layers of docs/layout.md"
