#!/usr/bin/env bash
# Tests of tools/check-whole-sources and of the run-time headers it compiles
# against: a stand-in translator writes a chosen file, and each case says
# whether the check must pass it and what it must report.
#
#   tests/tools/check_whole_sources_test.sh
set -uo pipefail
export LC_ALL=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
check="$root/tools/check-whole-sources"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The stand-in translator: copies $FAKE_OUTPUT to the target and exits with
# $FAKE_RC, as "qvx-translate [--program-dir DIR] SOURCE TARGET" is called.
fake="$work/fake-translate"
cat >"$fake" <<'EOF'
#!/usr/bin/env bash
[ "$1" = "--program-dir" ] && shift 2
[ "${FAKE_RC:-0}" -eq 0 ] || exit "$FAKE_RC"
cp "$FAKE_OUTPUT" "$2"
EOF
chmod +x "$fake"

passed=0
failed=0

fail() {
    echo "FAIL $1"
    shift
    printf '    %s\n' "$@"
    failed=$((failed + 1))
}

# The base file with one line put in behind the start of the main thread.
withLine() {
    local base="$1" line="$2"
    if [ -z "$line" ]; then
        cat "$base"
    else
        awk -v add="$(printf '%b' "$line")" \
            '{ print } /WAIT_FOR_MESSAGE_QUEUE\(\);/ { printf "%s\r\n", add }' "$base"
    fi
}

# Changes to the translated file only: LF line ends, another date, a date
# line that is no date.
transform() {
    case "$1" in
        none) cat ;;
        lf) tr -d '\r' ;;
        date) sed '5s/^.*\r$/Sun Mar  1 00:00:59 2026\r/' ;;
        baddate) sed '5s/^.*\r$/heute\r/' ;;
    esac
}

empty="$root/tests/fixtures/whole/empty.cpp"
forms="$here/generated_forms.cpp"

# name | base | line in the expected file | line in the translated file |
# change to the translated file | translator exit | check exit | report
while IFS='|' read -r name base expectedLine outputLine change rc wantExit wantText; do
    [ -n "$name" ] || continue
    case "$base" in empty) baseFile="$empty" ;; forms) baseFile="$forms" ;; esac
    stem="$(basename "$baseFile" .cpp)"
    dir="$work/cases/$name"
    mkdir -p "$dir"
    : >"$dir/$stem.prf"
    [ "$expectedLine" = "-" ] || withLine "$baseFile" "$expectedLine" >"$dir/$stem.cpp"
    withLine "$baseFile" "$outputLine" | transform "$change" >"$work/output.cpp"

    report="$(FAKE_OUTPUT="$work/output.cpp" FAKE_RC="$rc" "$check" "$fake" "$dir" 2>&1)"
    exitCode=$?
    if [ "$exitCode" -ne "$wantExit" ]; then
        fail "$name" "exit $exitCode, expected $wantExit" "$report"
    elif ! grep -qF -- "$wantText" <<<"$report"; then
        fail "$name" "report lacks \"$wantText\"" "$report"
    else
        passed=$((passed + 1))
    fi
done <<'CASES'
empty source as expected|empty|||none|0|0|1 passed, 0 failed
generated forms compile|forms|||none|0|0|ok   generated_forms.prf
another date is no difference|empty|||date|0|0|1 passed, 0 failed
date line of another form|empty|||baddate|0|1|differs from the expected file
LF line ends|empty|||lf|0|1|differs from the expected file
extra statement|empty||    g_nPCount = 1;|none|0|1|+    g_nPCount = 1;
translator fails|empty|||none|3|1|the translator failed
no expected file|empty|-||none|0|1|no expected file
unbalanced parenthesis|forms|    nA = (nB + 1;|    nA = (nB + 1;|none|0|1|does not compile
operator placeholder left|forms|    nA = nB\xff\xee\xfe() 1;|    nA = nB\xff\xee\xfe() 1;|none|0|1|does not compile
string placeholder left|forms|    sA = \xe7\x77\xe6\xf01\xf0\xe6\x77\xe7;|    sA = \xe7\x77\xe6\xf01\xf0\xe6\x77\xe7;|none|0|1|does not compile
assignment marker left|forms|    nA\xff\xef\xfe()1;|    nA\xff\xef\xfe()1;|none|0|1|does not compile
pointer-wrap marker left|forms|    Proc_area(1, PVP(p_QRVTX_NO_P_#));|    Proc_area(1, PVP(p_QRVTX_NO_P_#));|none|0|1|does not compile
untranslated variable|forms|    nA = a% + 1;|    nA = a% + 1;|none|0|1|does not compile
missing semicolon|forms|    nA = 1|    nA = 1|none|0|1|does not compile
condition without parentheses|forms|    if nA == 1|    if nA == 1|none|0|1|does not compile
string minus string|forms|    sA = sB - sA;|    sA = sB - sA;|none|0|1|does not compile
string plus number|forms|    sA = sB + 1;|    sA = sB + 1;|none|0|1|does not compile
string compared with number|forms|    nA = (sA == 1);|    nA = (sA == 1);|none|0|1|does not compile
unknown run-time name|forms|    nA = g_nUnknown;|    nA = g_nUnknown;|none|0|1|does not compile
member without its number|forms|    nA = _IM(pS);|    nA = _IM(pS);|none|0|1|does not compile
pointer argument of a number|forms|    Proc_area(1, PVP(nA));|    Proc_area(1, PVP(nA));|none|0|1|does not compile
string macro with two arguments|forms|    sA = _S("a", 2);|    sA = _S("a", 2);|none|0|1|does not compile
procedure of the wrong kind in a table|forms|    p_subproc_data row("x", Proc_area);|    p_subproc_data row("x", Proc_area);|none|0|1|does not compile
CASES

# Fixtures are found in subfolders too, each named by its path.
mkdir -p "$work/nested/a/b"
: >"$work/nested/top.prf"
: >"$work/nested/a/b/deep.prf"
sed 's/empty\.\(cpp\|prf\)/top.\1/' "$empty" >"$work/nested/top.cpp"
sed 's/empty\.\(cpp\|prf\)/deep.\1/' "$empty" >"$work/nested/a/b/deep.cpp"
sed 's/empty\.\(cpp\|prf\)/deep.\1/' "$empty" >"$work/deep-output.cpp"
report="$(FAKE_OUTPUT="$work/deep-output.cpp" "$check" "$fake" "$work/nested" 2>&1)"
if [ $? -eq 1 ] && grep -qF "ok   a/b/deep.prf" <<<"$report" &&
    grep -qF "FAIL top.prf" <<<"$report" && grep -qF "1 passed, 1 failed" <<<"$report"; then
    passed=$((passed + 1))
else
    fail "fixtures in subfolders" "$report"
fi

# --update takes the translator's output as the new expected file.
mkdir -p "$work/update"
: >"$work/update/empty.prf"
withLine "$empty" "    g_nPCount = 1;" >"$work/update-output.cpp"
cp "$empty" "$work/update/empty.cpp"
report="$(FAKE_OUTPUT="$work/update-output.cpp" "$check" --update "$fake" "$work/update" 2>&1)"
if [ $? -eq 0 ] && cmp -s "$work/update-output.cpp" "$work/update/empty.cpp"; then
    passed=$((passed + 1))
else
    fail "--update rewrites the expected file" "$report"
fi

# A folder without fixtures is an error, not a pass.
mkdir -p "$work/none"
report="$("$check" "$fake" "$work/none" 2>&1)"
if [ $? -eq 2 ]; then
    passed=$((passed + 1))
else
    fail "no fixtures" "$report"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
