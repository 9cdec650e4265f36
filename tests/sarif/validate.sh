#!/usr/bin/env bash
# skillcheck's SARIF logs through the SARIF multitool's validator (the npm
# package @microsoft/sarif-multitool, pinned, installed in a scratch directory):
# the logs of made-up broken files, of the example, of a file that cannot be
# read and of all of them in one run, each with the exit status expected.
#
#   tests/sarif/validate.sh [SKILLCHECK]
#
# SKILLCHECK defaults to the default preset's build (built when missing). Fails
# on any error the validator finds, and on any warning but those listed in
# accepted_warnings below; its notes (best practices that do not apply) are
# counted and shown.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tools/jobs.sh"
skillcheck="${1:-$root/build/default/skillcheck/skillcheck}"
multitool_version=5.7.0
# SARIF2017 asks every location for a region: a file that cannot be read has
# none, and its result names the file alone.
accepted_warnings=(SARIF2017)
# SARIF2001 asks every message to end with a full stop. A rule's message
# strings cannot all: "did you mean ...?" is a question, and a kind with notes
# ends its string with the argument that holds what they say. The results' own
# texts are still held to it.
accepted_in_message_strings=(SARIF2001)

fail() {
    echo "validate.sh: FAILED: $*" >&2
    exit 1
}

if [ ! -x "$skillcheck" ]; then
    [ $# -eq 0 ] || fail "no program $skillcheck"
    (cd "$root" && cmake --preset default >/dev/null && cmake --build build/default -j2 --target skillcheck >/dev/null)
fi
command -v npm >/dev/null || fail "npm is missing (Debian: apt-get install npm)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
echo "validate.sh: installing @microsoft/sarif-multitool@$multitool_version"
(cd "$scratch" && echo '{"private": true}' >package.json &&
    npm i -E --no-audit --no-fund --loglevel=error "@microsoft/sarif-multitool@$multitool_version" >/dev/null) ||
    fail "npm could not install @microsoft/sarif-multitool@$multitool_version"

# The made-up files, each with what is wrong in it.
mkdir "$scratch/in" "$scratch/logs"
cd "$scratch/in"
printf '<skills>\n <skill>\n  <name>Fire</nmae>\n </skill>\n</skills>\n' >end-tag.xml
printf '<skills>\n <skill name="Fish & Chips"/>\n</skills>\n' >ampersand.xml
printf '<skills>\n <skill name="Cooking useable="0"/>\n</skills>\n' >quote.xml
printf '<skills>\n <!-- old skills\n <skill name="a"/>\n</skills>\n' >comment.xml
printf '\xEF\xBB\xBF<skills/>\n' >bom.xml
printf '' >empty.xml
printf '<skills>\n <skill name="a" useable="yes"/>\n</skills>\n' >useable.xml
printf '<skills>\n <skill name="a" usable="1"/>\n <skill name="a" useable="300"/>\n <skill name="&#1234;"/>\n <group><skill name="b"/></group>\n text\n</skills>\n<skills/>\n' >warnings.xml
# Bytes that are not UTF-8, characters above U+FFFF, a tab, CR LF and a CR alone.
printf '<skills>\r\n\t<skill name="Caf\xE9" usable="1"/>\r <skill name="\xF0\x9D\x84\x9E\xE2\x82" level="2"/>\n <skill name="Caf\xE9"/>\n</skills>\n' >bytes.xml
# Everything on one line, longer than the context shown.
{
    printf '<skills>'
    for i in $(seq 1 40); do printf '<skill name="skill %d" useable="1"/>' "$i"; done
    printf '<skill name="x" lvl="1"/></skills>'
} >one-line.xml
printf '<skills>\n <skill name="odd" usable="1"/>\n</skills>\n' >'odd name #1 (café).xml'
cp "$root/examples/skills.xml" example.xml

# name of the log, expected exit status, arguments
runs=(
    "end-tag 1 end-tag.xml"
    "ampersand 1 ampersand.xml"
    "quote 1 quote.xml"
    "comment 1 comment.xml"
    "bom 1 bom.xml"
    "empty 1 empty.xml"
    "useable 1 useable.xml"
    "warnings 0 warnings.xml"
    "warnings-as-errors 1 --warnings-as-errors warnings.xml"
    "bytes 0 bytes.xml"
    "one-line 0 one-line.xml"
    "missing 1 missing.xml"
    "example 0 example.xml"
)
logs=0
for run in "${runs[@]}"; do
    read -r -a words <<<"$run"
    args=("${words[@]:2}")
    status=0
    "$skillcheck" --format=sarif "${args[@]}" >"../logs/${words[0]}.sarif" || status=$?
    [ "$status" -eq "${words[1]}" ] || fail "skillcheck --format=sarif ${args[*]}: exit status $status, not ${words[1]}"
    logs=$((logs + 1))
done
# All in one run, the same file by two names among them.
status=0
"$skillcheck" --format=sarif ./*.xml ../in/missing.xml "$scratch/in/end-tag.xml" >../logs/all.sarif || status=$?
[ "$status" -eq 1 ] || fail "skillcheck --format=sarif on all files: exit status $status, not 1"
logs=$((logs + 1))

# The validator's own log, read with node (which npm brings).
cd "$scratch"
validation=0
npx --no-install sarif-multitool validate --level '"Error;Warning;Note"' --log ForceOverwrite \
    -o validation.sarif "logs/*.sarif" >validation.txt 2>&1 || validation=$?
if [ "$validation" -ne 0 ] || [ ! -s validation.sarif ]; then
    cat validation.txt
    fail "the validator did not run (exit status $validation)"
fi
node - "$scratch/validation.sarif" "${accepted_in_message_strings[*]}" "${accepted_warnings[@]}" <<'EOF' || fail "the validator found errors or warnings: see above"
const fs = require('fs');
const [file, inMessageStrings, ...accepted] = process.argv.slice(2);
// A warning about a rule's message string, by the JSON path the validator gives first.
const aboutMessageString = result => inMessageStrings.split(' ').includes(result.ruleId) &&
    /\.messageStrings\./.test((result.message.arguments || [])[0] || '');
const log = JSON.parse(fs.readFileSync(file, 'utf8').replace(/^\uFEFF/, ''));
const run = log.runs[0];
const count = { error: 0, warning: 0, note: 0 };
const byRule = {};
let failed = false;
for (const notice of (run.invocations || []).flatMap(i => i.toolExecutionNotifications || [])) {
    if (notice.level === 'error') {
        console.log(`validator: ${notice.message.text}`);
        failed = true;
    }
}
for (const result of run.results || []) {
    const level = result.level || 'warning';
    count[level] = (count[level] || 0) + 1;
    const key = `${level} ${result.ruleId}`;
    byRule[key] = (byRule[key] || 0) + 1;
    const where = result.locations?.[0]?.physicalLocation?.artifactLocation?.uri || '';
    const text = result.message.text || (result.message.arguments || []).join(' | ');
    if (level === 'error' || (level === 'warning' && !accepted.includes(result.ruleId) && !aboutMessageString(result))) {
        console.log(`${level} ${result.ruleId}: ${where}: ${text}`);
        failed = true;
    }
}
for (const key of Object.keys(byRule).sort())
    console.log(`  ${byRule[key]} x ${key}`);
console.log(`${count.error} errors, ${count.warning} warnings (accepted: ${accepted.join(', ') || 'none'}; ` +
            `in message strings: ${inMessageStrings || 'none'}), ${count.note} notes`);
process.exit(failed ? 1 : 0);
EOF
echo "validate.sh: $logs SARIF logs valid"
