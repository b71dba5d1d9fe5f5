#!/usr/bin/env bash
# Speed of generated programs against hand-written C++, run by hand under
# Wine (not part of the tests). Each program of bench/programs is built
# end to end, Quorvantix.exe -f NAME.prf -o FOLDER -silent -close with the
# x86_64 Dev-C++ 5 compiler folder of this build tree (so with the flags of
# data/mftpl.dat), and its twin NAME_twin.cpp by the same compiler with the
# same optimisation.
#
# A row is a line of NAME.rows: "ARGUMENTS | LABEL", or "ARGUMENTS | LABEL
# | TWIN FLAGS" for a twin built with more flags (the array sums against a
# twin without vectorisation). A new row is such a line and, for a new
# program, NAME.prf with NAME_twin.cpp; nothing here changes.
#
# Each program times its own work, the processor time of the thread that
# does it (the generated one through bench_timer.inc, the twin through
# twin_timer.h), and prints the milliseconds as its last line, after its
# result: the start of a Wine process (some 1.5 s of processor time,
# varying by 0.3 to 0.5 s) does not count, nor the time the machine's other
# load takes the processor away. The program and its twin run in turns,
# round after round, and each keeps its best time, so that a change of the
# machine's load falls on both sides of the ratio. Prints the times, the ratio
# generated / hand-written, and fails when the results (every line but the
# last) of a program and its twin differ.
#
#   bench/program_bench.sh [--no-build] [RUNS] [NAME...]   (default: 3 rounds, every program)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
programs="$here/programs"
build=1
[ "${1:-}" = "--no-build" ] && { build=0; shift; }
runs="${1:-3}"
[ $# -gt 0 ] && shift
cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || { echo "Fehler: $cxx fehlt (tools/setup.sh)" >&2; exit 2; }

names=("$@")
if [ ${#names[@]} = 0 ]; then
    for rows in "$programs"/*.rows; do names+=("$(basename "$rows" .rows)"); done
fi

. "$here/quorvantix_under_wine.sh"

work="$root/build/program_bench"
rm -rf "$work"
mkdir -p "$work"
# The twin gets the optimisation the generated Makefile gives the program
flags="$(sed -n 's/^CXXFLAGS *= *\$(INCS) *\(-O[0-9s]*\).*/\1/p' data/mftpl.dat | head -1)"
[ -n "$flags" ] || { echo "Fehler: keine Optimierungsstufe in data/mftpl.dat" >&2; exit 1; }

UseCompilerFolder "$root/build/win64/compilers/devcpp5-x86_64"
# The session reg started has no display: a window must not join it
WINEPREFIX="$root/build/wineprefix" wineserver -w

# The rows of NAME.rows, without comments and blank lines
rowsOf() { grep -v '^[[:space:]]*\(#\|$\)' "$programs/$1.rows"; }
# A field of a row, without the blanks around it (the label keeps its
# leading ones, which indent a row under the one before)
field() { awk -F'|' -v n="$2" '{ f = $n; sub(/[ \t]+$/, "", f); if (n != 2) sub(/^[ \t]+/, "", f); else sub(/^ /, "", f); print f }' <<<"$1"; }
# The file name of a twin built with FLAGS
twinExe() { printf '%s_twin%s.exe' "$1" "$(printf '%s' "$2" | tr -c 'a-zA-Z0-9\n' '_')"; }

# NAME: the generated program and its twins (one per set of flags), built
buildPair() {
    local name="$1" row extra
    cp "$programs/$name.prf" "$programs/bench_timer.inc" "$work/"
    local attempt
    # A second try: the program may find the last one's Wine session closing
    for attempt in 1 2; do
        timeout 600 xvfb-run -a "$root/tools/wine-run" build/win64/bin/Quorvantix.exe \
            -f "$(windows "$work/$name.prf")" -o "$(windows "$work")" -silent -close >/dev/null 2>&1 || true
        WINEPREFIX="$root/build/wineprefix" wineserver -w
        [ -f "$work/${name}_cpp/$name.exe" ] && break
    done
    [ -f "$work/${name}_cpp/$name.exe" ] || { echo "Fehler: $name.prf wurde nicht gebaut" >&2; exit 1; }
    while IFS= read -r row; do
        extra="$(field "$row" 3)"
        [ -f "$work/$(twinExe "$name" "$extra")" ] && continue
        # shellcheck disable=SC2086
        "$cxx" $flags $extra -static -I"$programs" "$programs/${name}_twin.cpp" -o "$work/$(twinExe "$name" "$extra")"
    done < <(rowsOf "$name")
}

# PROGRAM OUTPUT ARGUMENTS...: one run; its output (the text log of a
# generated program, standard output of a twin) in OUTPUT, its last line
# (the milliseconds of the work) on standard output
runOnce() {
    local program="$1" output="$2"
    shift 2
    rm -f "$work/text.log"
    (cd "$work" && QVX_TEXT_LOG="$(windows "$work/text.log")" timeout 900 xvfb-run -a \
        "$root/tools/wine-run" "$program" "$@" </dev/null 2>/dev/null) | tr -d '\r' >"$work/run.out" ||
        { echo "Fehler: $(basename "$program") $* endete mit einem Fehler" >&2; exit 1; }
    if [ -f "$work/text.log" ]; then tr -d '\r' <"$work/text.log" >"$output"; else cp "$work/run.out" "$output"; fi
    local ms
    ms="$(tail -1 "$output")"
    [[ "$ms" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "Fehler: $(basename "$program") $* gab keine Millisekunden aus" >&2; exit 1; }
    echo "$ms"
}

# The smaller of two times
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }

failed=0
# NAME ROW: $runs rounds, each running the program and its twin in turns
measure() {
    local name="$1" row="$2" arguments label extra
    arguments="$(field "$row" 1)"
    label="$(field "$row" 2)"
    extra="$(field "$row" 3)"
    local gen="$work/${name}_cpp/$name.exe" twin
    twin="$work/$(twinExe "$name" "$extra")"
    local g="" t="" run
    for ((run = 0; run < runs; run++)); do
        # shellcheck disable=SC2086
        g="$(least "$(runOnce "$gen" "$work/generated.out" $arguments)" "$g")"
        # shellcheck disable=SC2086
        t="$(least "$(runOnce "$twin" "$work/twin.out" $arguments)" "$t")"
    done
    if ! cmp -s <(head -n -1 "$work/generated.out") <(head -n -1 "$work/twin.out"); then
        echo "FEHLER $label: Ergebnis $(head -n -1 "$work/generated.out" | tr '\n' ' '), der Zwilling gibt $(head -n -1 "$work/twin.out" | tr '\n' ' ')"
        failed=1
    fi
    awk -v label="$label" -v g="$g" -v t="$t" 'BEGIN {
        printf "%-58s %9.3f s %9.3f s %7.2f\n", label, g / 1000, t / 1000, g / (t < 1 ? 1 : t) }'
}

for name in "${names[@]}"; do buildPair "$name"; done
# One Wine server for all runs, so that none of them pays for its start
export WINEPREFIX="$root/build/wineprefix"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
printf "%-58s %11s %11s %7s\n" "" "erzeugt" "von Hand" "Faktor"
for name in "${names[@]}"; do
    while IFS= read -r row; do measure "$name" "$row"; done < <(rowsOf "$name")
done
exit "$failed"
