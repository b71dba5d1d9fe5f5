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
#
# The name "empty" stands for the rows of the start and the end of an empty
# program (below), which a run without names has too.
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

# NAME: the generated program, built
buildGenerated() {
    local name="$1"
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
}

# NAME: the generated program and its twins (one per set of flags), built
buildPair() {
    local name="$1" row extra
    buildGenerated "$name"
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

# The start and the end of an empty program (the name "empty", and every
# run without names): empty.prf prints the wall clock as its first and its
# last statement, and empty_twin.cpp does so from a second thread beside its
# window, as the run-time runs a program. Measured from outside, in wall
# clock time, since waiting is what counts here: the start from the launch
# to the first statement, the end from the last statement until the process
# is gone, for a program that ends with END, one that runs off its last line
# and one whose window is closed. Best of 5 interleaved rounds, the Wine
# session of the rounds before still running (as when a user starts
# programs one after another).
startEnd=0
[ $# = 0 ] && startEnd=1
others=()
for name in "${names[@]}"; do
    if [ "$name" = empty ]; then startEnd=1; else others+=("$name"); fi
done
names=("${others[@]}")

buildStartEnd() {
    buildGenerated empty
    # shellcheck disable=SC2086
    "$cxx" $flags -static -mwindows "$programs/empty_twin.cpp" -o "$work/empty_twin.exe"
}

measureStartEnd() {
    cat >"$work/start_end.py" <<'EOF'
import os, subprocess, sys, time

wine_run, generated, twin, log, log_windows = sys.argv[1:]
UNIX_EPOCH = 116444736000000000  # 1970-01-01 in 100 ns since 1601

def run(program, how):
    """Seconds from the launch to the first stamp and from the last stamp to the end"""
    if os.path.exists(log):
        os.remove(log)
    launched = time.time_ns()
    child = subprocess.Popen([wine_run, program, how], env=dict(os.environ, QVX_TEXT_LOG=log_windows),
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, _ = os.wait4(child.pid, 0)
    ended = time.time_ns()
    child.returncode = status = os.waitstatus_to_exitcode(status)
    stamps = []
    if os.path.exists(log):
        with open(log) as lines:
            for line in lines:
                high, low = (int(half) & 0xFFFFFFFF for half in line.split())
                stamps.append(((high << 32 | low) - UNIX_EPOCH) * 100)
    if status != 0 or len(stamps) < 2:
        sys.exit("Fehler: %s %s endete mit %d und %d Zeitstempeln" % (os.path.basename(program), how, status, len(stamps)))
    return (stamps[0] - launched) / 1e9, (ended - stamps[-1]) / 1e9

rows = [("Leeres Programm: Start bis zur ersten Anweisung", "end", 0),
        ("  Ende nach End", "end", 1),
        ("  Ende nach der letzten Zeile", "off", 1),
        ("  Ende nach Schließen des Fensters", "close", 1)]
best = {}
for _ in range(5):
    for how in ("end", "off", "close"):
        for side, program in (("generated", generated), ("twin", twin)):
            times = run(program, how)
            for label, row_how, which in rows:
                if row_how == how:
                    key = (label, side)
                    best[key] = min(best.get(key, times[which]), times[which])
for label, _, _ in rows:
    g, t = best[(label, "generated")], best[(label, "twin")]
    print("%-58s %9.3f s %9.3f s %7.2f" % (label, g, t, g / max(t, 0.001)))
EOF
    timeout 900 xvfb-run -a python3 "$work/start_end.py" "$root/tools/wine-run" "$work/empty_cpp/empty.exe" \
        "$work/empty_twin.exe" "$work/stamps.log" "$(windows "$work/stamps.log")" || failed=1
}
[ "$startEnd" = 0 ] || buildStartEnd
for name in "${names[@]}"; do buildPair "$name"; done
# One Wine server for all runs, so that none of them pays for its start
export WINEPREFIX="$root/build/wineprefix"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
printf "%-58s %11s %11s %7s\n" "" "erzeugt" "von Hand" "Faktor"
for name in "${names[@]}"; do
    while IFS= read -r row; do measure "$name" "$row"; done < <(rowsOf "$name")
done
[ "$startEnd" = 0 ] || measureStartEnd
exit "$failed"
