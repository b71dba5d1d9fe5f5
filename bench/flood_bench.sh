#!/usr/bin/env bash
# Floods under Wine, run by hand (not part of the tests): what a build costs
# that tells thousands of warnings, and one whose compiler prints a lot.
#
#   goto    N lines `goto "weiter"`: N syntax warnings (the syntax list
#           and a line each on standard error), -nomake
#   nullen  N comment lines holding a NUL byte: N warnings of the
#           statement reader (the log, the syntax list, standard error),
#           -nomake
#   make    make.bat whose make prints MB megabytes, half of them on
#           standard error, and fails (the fake compiler of the tests):
#           make.txt, the console
#
# Each kind is built by Quorvantix.exe -silent -close and, for goto and
# nullen, by qvx-build.exe, the window-free build of the same core, in
# turns, best of RUNS. Measured: the processor time (user and system) of
# the whole process tree (Wine's processes and the wineserver included; the
# measuring process is the tree's subreaper, bench/quorvantix_under_wine.sh)
# and the largest resident size of one of its processes; the display (Xvfb)
# outside it. The programs' output goes to a file (Wine takes /dev/null for
# a console, and qvx-build's standard error then costs a wineserver call a
# byte). Nothing else may use the build tree's Wine prefix meanwhile (no
# tests).
#
#   bench/flood_bench.sh [--no-build] [--program EXE] [N [MB [RUNS]]]
#
# Defaults: N 100000, MB 100, RUNS 3. --program measures another
# Quorvantix.exe (one beside bin/data, as build/win64/bin holds it).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build=1
program="build/win64/bin/Quorvantix.exe"
while [ $# -gt 0 ]; do
    case "$1" in
        --no-build) build=0; shift ;;
        --program) program="$2"; shift 2 ;;
        *) break ;;
    esac
done
lines="${1:-100000}"
megabytes="${2:-100}"
runs="${3:-3}"
command -v python3 >/dev/null || { echo "Fehler: python3 fehlt" >&2; exit 2; }

. "$here/quorvantix_under_wine.sh"
if [ "$build" = 1 ]; then
    cmake --build build/win64 -j 4 --target qvx-build fake_compiler >/dev/null
fi
[ -f "$program" ] || { echo "Fehler: $program fehlt" >&2; exit 1; }

work="$root/build/flood_bench"
rm -rf "$work"
mkdir -p "$work/fake/bin"
for name in mingw32-make.exe g++.exe; do cp build/win64/bin/fake_compiler.exe "$work/fake/bin/$name"; done
python3 - "$work" "$lines" <<'PY'
import sys
work, lines = sys.argv[1], int(sys.argv[2])
with open(work + "/goto.prf", "wb") as source:
    source.write(b"print 1\r\n" + b'goto "weiter"\r\n' * lines + b"weiter:\r\n")
with open(work + "/nullen.prf", "wb") as source:
    source.write(b"print 1\r\n" + b"' a\x00b\r\n" * lines)
with open(work + "/hello.prf", "wb") as source:
    source.write(b"print 1\r\n")
PY

export WINEPREFIX="$root/build/wineprefix"
StartDisplay

# PROGRAM ARGUMENTS...: one run in a fresh output folder; "CPU-SECONDS
# MAX-RSS-MB" on standard output
measure() {
    rm -rf "$work/out"
    mkdir -p "$work/out"
    MEASURE_OUTPUT="$work/output.txt" MeasureTree "$root/tools/wine-run" "$@"
}

# SOURCE [OPTION...]: a build of SOURCE.prf by Quorvantix.exe; by qvx-build
translated() {
    [ -f "$work/out/$1_cpp/$1.cpp" ] || { echo "Fehler: $1.prf wurde nicht übersetzt" >&2; exit 1; }
}
quorvantix() {
    measure "$program" -f "$(windows "$work/$1.prf")" -o "$(windows "$work/out")" -silent -close "${@:2}"
    translated "$1"
}
window_free() {
    measure build/win64/bin/qvx-build.exe "$(windows "$work/$1.prf")" "$(windows "$work/out")"
    translated "$1"
}

# best of "CPU RSS" pairs: the least CPU, the largest RSS seen
best() { sort -n | awk 'NR == 1 { cpu = $1 } $2 > rss { rss = $2 } END { printf "%6.2f s %6d MB", cpu, rss }'; }

UseCompilerFolder "$root/build/win64/compilers/devcpp5-x86_64"
wineserver -w
declare -A results
for kind in goto nullen; do
    program_runs="" core_runs=""
    for ((run = 0; run < runs; run++)); do
        program_runs+="$(quorvantix "$kind" -nomake)"$'\n'
        core_runs+="$(window_free "$kind")"$'\n'
    done
    results[$kind]="$(printf '%s' "$program_runs" | best)   qvx-build $(printf '%s' "$core_runs" | best)"
done
UseCompilerFolder "$work/fake"
wineserver -w
export QVX_FAKE_COMPILER="flood $((megabytes * 1000000)) 2"
make_runs=""
for ((run = 0; run < runs; run++)); do
    make_runs+="$(quorvantix hello)"$'\n'
    size="$(stat -c %s "$work/out/hello_cpp/make.txt")"
    [ "$size" -ge $((megabytes * 1000000)) ] || { echo "Fehler: make.txt hat nur $size Bytes" >&2; exit 1; }
done
UseCompilerFolder "$root/build/win64/compilers/devcpp5-x86_64"

printf 'Prozessorzeit des Prozessbaums (beste von %d) und größter Prozess:\n' "$runs"
printf '  %6d goto-Zeilen   Quorvantix.exe %s\n' "$lines" "${results[goto]}"
printf '  %6d NUL-Zeilen    Quorvantix.exe %s\n' "$lines" "${results[nullen]}"
printf '  make mit %4d MB    Quorvantix.exe %s\n' "$megabytes" "$(printf '%s' "$make_runs" | best)"
printf 'Last: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
