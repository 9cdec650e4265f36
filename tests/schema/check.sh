#!/usr/bin/env bash
# Checks docs/skills.xsd with xmllint: the example and the valid-*.xml files
# here must pass it; each bad-*.xml file must fail it for its own reason (a
# piece of xmllint's message); and each useable value of the table below must
# be taken or refused, as an attribute and as an element.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
command -v xmllint >/dev/null || bash tools/need-packages.sh libxml2-utils

schema=docs/skills.xsd
here=tests/schema
failures=0
fail() {
    echo "check.sh: $*" >&2
    failures=$((failures + 1))
}

# Sets status (xmllint's: 0 valid, 3 invalid) and messages for the file or, for "-", standard input.
validate() {
    status=0
    messages="$(xmllint --noout --schema "$schema" "$1" 2>&1)" || status=$?
}

for file in examples/skills.xml "$here"/valid-*.xml; do
    validate "$file"
    [ "$status" -eq 0 ] || fail "$file should be valid; xmllint exits $status:"$'\n'"$messages"
done

# FILE, then the piece of xmllint's message that gives the reason.
broken=(
    "bad-usable.xml The attribute 'usable' is not allowed."
    "bad-useable-yes.xml attribute 'useable': [facet 'pattern'] The value 'yes' is not accepted"
    "bad-name-element-case.xml Element 'Name': This element is not expected."
    "bad-useable-twice.xml Element 'useable': This element is not expected."
    "bad-useable-attribute-and-element.xml identity-constraint 'skill-useable' evaluates to a node-set with more than one member"
    "bad-duplicate-name.xml Duplicate key-sequence ['Rope Splicing'] in unique identity-constraint 'skill-name'"
    "bad-skill-element-typo.xml Element 'skil': This element is not expected. Expected is ( skill )."
    "bad-root-name.xml Element 'skill-list': No matching global declaration available for the validation root."
)
for entry in "${broken[@]}"; do
    file="$here/${entry%% *}"
    expected="${entry#* }"
    validate "$file"
    if [ "$status" -ne 3 ]; then
        fail "$file should be invalid; xmllint exits $status:"$'\n'"$messages"
    elif ! grep -qF -- "$expected" <<<"$messages"; then
        fail "$file is invalid, but not for \"$expected\":"$'\n'"$messages"
    fi
done
# Every file here is in one of the lists.
for file in "$here"/*.xml; do
    case "$file" in
    */valid-*.xml) ;;
    *) [[ " ${broken[*]} " == *" ${file##*/} "* ]] || fail "$file is in no list" ;;
    esac
done

# Whether a value is valid as an attribute (y/n), then as an element's text
# (y/n, with white space around it), then the value from the fifth character.
# mkskills refuses the invalid ones too, but for those outside 0..255, which it
# takes and stores as another byte.
values=(
    "y y 0" "y y 255" "y y 007" "y y +0255" "y y -0" "y y   7" "n y 7 " "n y &#9;7"
    "y y \$1F" "y y \$ff" "y y x0a" "y y X7" "y y 0x1F" "y y 0X00FF" "y y \$000000FF"
    "n n " "n n    " "n n yes" "n n 1.5" "n n - 0"
    "n n 256" "n n -1" "n n 300" "n n \$100" "n n 0x1FF" "n n 2147483647" "n n \$FFFFFFFF"
)
for entry in "${values[@]}"; do
    value="${entry:4}"
    for form in attribute element; do
        if [ "$form" = attribute ]; then
            expected="${entry:0:1}"
            document="<skills><skill useable=\"$value\"/></skills>"
        else
            expected="${entry:2:1}"
            document="<skills><skill><useable>"$'\n  '"$value"$'\n'"</useable></skill></skills>"
        fi
        validate - <<<"$document"
        if [ "$expected" = y ] && [ "$status" -ne 0 ]; then
            fail "useable \"$value\" as an $form should be valid:"$'\n'"$messages"
        elif [ "$expected" = n ] && [ "$status" -ne 3 ]; then
            fail "useable \"$value\" as an $form should be invalid; xmllint exits $status"
        fi
    done
done

if [ "$failures" -ne 0 ]; then
    echo "check.sh: $failures failed" >&2
    exit 1
fi
echo "check.sh: the schema takes the valid files and values and refuses the others"
