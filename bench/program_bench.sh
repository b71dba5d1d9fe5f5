#!/usr/bin/env bash
# Speed of generated programs against hand-written C++, run by hand under
# Wine (not part of the tests). Each program of bench/programs is built
# end to end, Quorvantix.exe -f NAME.prf -o FOLDER -silent -close with the
# x86_64 Dev-C++ 5 compiler folder of this build tree (so with the flags of
# data/mftpl.dat), and its twin NAME_twin.cpp by the same compiler with the
# same optimisation. The time is processor time, user and system, of the
# Wine process that is the program, as the kernel counts it (Wine's
# GetProcessTimes gives next to nothing for another process, and wall time
# holds the display's and the window thread's waits); the time of the same
# program doing no work (its start, the window thread, the run-time
# library's set-up) is taken off. The generated program and its twin run in
# turns, each with and without work, and each keeps its best of several
# rounds, so that a change of the machine's load falls on both. Prints the
# times, the ratio generated / hand-written, and fails when the outputs of a
# program and its twin differ. The array sums have a second line: the
# same program against its twin built without vectorisation, the cost of
# the checked element access against a scalar v[i].
#
#   bench/program_bench.sh [--no-build] [RUNS]      (default: 3 rounds)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
programs="$here/programs"
build=1
[ "${1:-}" = "--no-build" ] && { build=0; shift; }
runs="${1:-3}"
cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || { echo "Fehler: $cxx fehlt (tools/setup.sh)" >&2; exit 2; }

# Wine sees the Linux tree as drive Z:
windows() { printf 'Z:%s' "${1//\//\\}"; }

"$root/tools/setup.sh" >/dev/null
cd "$root"
if [ "$build" = 1 ]; then
    cmake --preset win64 >/dev/null
    cmake --build build/win64 -j "$(nproc)" --target Quorvantix devcpp_compilers program_data runtime_install >/dev/null
fi

work="$root/build/program_bench"
rm -rf "$work"
mkdir -p "$work"
# The twin gets the optimisation the generated Makefile gives the program
flags="$(sed -n 's/^CXXFLAGS *= *\$(INCS) *\(-O[0-9s]*\).*/\1/p' data/mftpl.dat | head -1)"
[ -n "$flags" ] || { echo "Fehler: keine Optimierungsstufe in data/mftpl.dat" >&2; exit 1; }
# The processor time of a command's process, from the kernel's account
cat >"$work/cpu_time.py" <<'PYTHON'
import resource, subprocess, sys
status = subprocess.run(sys.argv[1:]).returncode
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.4f %d" % (usage.ru_utime + usage.ru_stime, status))
PYTHON

key='HKCU\Software\Velmorin\Quorvantix'
setting() { "$root/tools/wine-run" reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1; }
setting CompilerPath REG_SZ "$(windows "$root/build/win64/compilers/devcpp5-x86_64")"
setting Compiler REG_DWORD 3
setting SubsequentRun REG_DWORD 1
# The session reg started has no display: a window must not join it
WINEPREFIX="$root/build/wineprefix" wineserver -w

# NAME: the generated program and its twin, built
buildPair() {
    local name="$1"
    cp "$programs/$name.prf" "$work/"
    local attempt
    # A second try: the program may find the last one's Wine session closing
    for attempt in 1 2; do
        timeout 600 xvfb-run -a "$root/tools/wine-run" build/win64/bin/Quorvantix.exe \
            -f "$(windows "$work/$name.prf")" -o "$(windows "$work")" -silent -close >/dev/null 2>&1 || true
        WINEPREFIX="$root/build/wineprefix" wineserver -w
        [ -f "$work/${name}_cpp/$name.exe" ] && break
    done
    [ -f "$work/${name}_cpp/$name.exe" ] || { echo "Fehler: $name.prf wurde nicht gebaut" >&2; exit 1; }
    "$cxx" $flags -static "$programs/${name}_twin.cpp" -o "$work/${name}_twin.exe"
    # For information: a checked element access cannot be vectorised, so the
    # array sum is also set against the twin's plain scalar v[i] loop
    if [ "$name" = array_sum ] || [ "$name" = array_cache ]; then
        "$cxx" $flags -fno-tree-vectorize -static "$programs/${name}_twin.cpp" -o "$work/${name}_scalar_twin.exe"
    fi
    # Recursion call for call: each Fib of the twin stays a call
    if [ "$name" = fib_timed ]; then
        "$cxx" $flags -DCALL_FOR_CALL -static "$programs/${name}_twin.cpp" -o "$work/${name}_calls_twin.exe"
    fi
}

# PROGRAM OUTPUT ARGUMENTS...: the processor time of one run; the output
# (the text log of a generated program, standard output of a twin) in OUTPUT
cpuTime() {
    local program="$1" output="$2" line
    shift 2
    rm -f "$work/text.log"
    (cd "$work" && QVX_TEXT_LOG="$(windows "$work/text.log")" timeout 900 xvfb-run -a \
        python3 "$work/cpu_time.py" "$root/tools/wine-run" "$program" "$@" 2>/dev/null) |
        tr -d '\r' >"$work/run.out"
    line="$(tail -1 "$work/run.out")"
    [ "${line##* }" = 0 ] || { echo "Fehler: $(basename "$program") $* endete mit ${line##* }" >&2; exit 1; }
    if [ -f "$work/text.log" ]; then tr -d '\r' <"$work/text.log" >"$output"; else head -n -1 "$work/run.out" >"$output"; fi
    echo "${line%% *}"
}

# The smaller of two times
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

failed=0
# NAME LABEL "IDLE ARGUMENTS" "WORK ARGUMENTS" [TWIN]: $runs rounds, each
# running the program and its twin in turns, idle and at work
measure() {
    local name="$1" label="$2" idle="$3" busy="$4"
    local gen="$work/${name}_cpp/$name.exe" twin="$work/${5:-${name}_twin}.exe"
    local g0="" g1="" t0="" t1="" run
    for ((run = 0; run < runs; run++)); do
        # shellcheck disable=SC2086
        g0="$(least "$(cpuTime "$gen" "$work/idle.out" $idle)" "$g0")"
        # shellcheck disable=SC2086
        t0="$(least "$(cpuTime "$twin" "$work/idle.out" $idle)" "$t0")"
        # shellcheck disable=SC2086
        g1="$(least "$(cpuTime "$gen" "$work/generated.out" $busy)" "$g1")"
        # shellcheck disable=SC2086
        t1="$(least "$(cpuTime "$twin" "$work/twin.out" $busy)" "$t1")"
    done
    if ! cmp -s "$work/generated.out" "$work/twin.out"; then
        echo "FEHLER $label: Ausgabe $(cat "$work/generated.out"), der Zwilling gibt $(cat "$work/twin.out")"
        failed=1
    fi
    awk -v label="$label" -v g0="$g0" -v g1="$g1" -v t0="$t0" -v t1="$t1" 'BEGIN {
        g = g1 - g0; t = t1 - t0; if (t < 0.0005) t = 0.0005
        printf "%-58s %9.3f s %9.3f s %7.2f\n", label, g, t, g / t }'
}

# NAME LABEL "ARGUMENTS" [TWIN]: a program that times its work itself and
# prints the milliseconds as its last line (performance counter, in the
# twin alike), so that neither start nor end counts; $runs rounds in
# turns, each side's best, the rest of the outputs compared
measureTimed() {
    local name="$1" label="$2" arguments="$3"
    local gen="$work/${name}_cpp/$name.exe" twin="$work/${4:-${name}_twin}.exe"
    local g="" t="" run
    for ((run = 0; run < runs; run++)); do
        # shellcheck disable=SC2086
        cpuTime "$gen" "$work/generated.out" $arguments >/dev/null
        g="$(least "$(tail -1 "$work/generated.out")" "$g")"
        # shellcheck disable=SC2086
        cpuTime "$twin" "$work/twin.out" $arguments >/dev/null
        t="$(least "$(tail -1 "$work/twin.out")" "$t")"
    done
    if ! cmp -s <(head -n -1 "$work/generated.out") <(head -n -1 "$work/twin.out"); then
        echo "FEHLER $label: Ausgabe $(head -n -1 "$work/generated.out"), der Zwilling gibt $(head -n -1 "$work/twin.out")"
        failed=1
    fi
    awk -v label="$label" -v g="$g" -v t="$t" 'BEGIN {
        if (t < 0.001) t = 0.001
        printf "%-58s %8.1f ms %8.1f ms %7.2f\n", label, g, t, g / t }'
}

programs_built="int_loop string_append literal_append proc_fib proc_params array_sum array_cache mixed"
# Timed inside (measureTimed)
programs_built="$programs_built members methods fib_timed"
for name in $programs_built; do buildPair "$name"; done
# One Wine server for all runs, so that none of them pays for its start
export WINEPREFIX="$root/build/wineprefix"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
printf "%-58s %11s %11s %7s\n" "" "erzeugt" "von Hand" "Faktor"
# Each long enough that the start's jitter (some 0.05 s) does not count
measure int_loop "Ganzzahlschleife, 500.000.000 Durchläufe" "0" "500000000"
measure string_append "100.000 Anhänge an einen String, 2.000 mal" "100000 0" "100000 2000"
measure string_append "1.000.000 Anhänge an einen String, 20 mal" "1000000 0" "1000000 20"
measure literal_append "s\$ = s\$ + \"x\", 100.000 mal, 2.000 mal" "100000 0" "100000 2000"
measure proc_fib "Fib(25) rekursiv, 1.000 mal" "25 0" "25 1000"
measure proc_params "Prozedur mit 3 Parametern (%, !, \$), 100.000.000 mal" "0" "100000000"
measure array_sum "1.000.000 Elemente 20 mal summiert, 250 mal" "0" "5000"
measure array_sum "  dasselbe, Zwilling ohne Vektorisierung" "0" "5000" array_sum_scalar_twin
measure array_cache "100.000 Elemente (im Cache) summiert, 10.000 mal" "0" "10000"
measure array_cache "  dasselbe, Zwilling ohne Vektorisierung" "0" "10000" array_cache_scalar_twin
measure mixed "Gemischt (2D-Feld, Zahlen als Text), 50.000 mal" "0" "50000"
measureTimed members "Strukturelemente: p#.x& = p#.x& + p#.vx&, 20.000.000 mal" "20000000"
measureTimed methods "Methode mit einem Parameter, 10.000.000 mal" "10000000"
measureTimed fib_timed "Fib(32) rekursiv, gegen idiomatisches C++" "32 1"
measureTimed fib_timed "  dasselbe, Aufruf für Aufruf (noinline)" "32 1" fib_timed_calls_twin
exit "$failed"
