#!/usr/bin/env bash
# Compile time of generated programs, run by hand (not part of the tests):
# the CPU time (user and system) of x86_64-w64-mingw32-g++-posix on the
# target files that qvx-translate makes of generated sources
# (bench/generate_source.py), compiled with the flags of the Dev-C++ 5
# section of data/mftpl.dat and against the run-time headers, as the
# generated Makefile does. The main program is one C++ function, and the
# optimiser has passes that grow faster than a function; the sources:
#
#   12,500 lines, most in procedures (for information: ordinary code)
#   12,500, 25,000 and 50,000 lines, all in the main program
#   200,000 lines "print 1" in the main program
#
# Each is compiled RUNS times with the Makefile's flags, the 12,500-line
# sources also at -O0, in turns; the least time counts. Fails when the
# 12,500-line main program takes more than 3 times its -O0 time, when a
# doubling of the main program more than doubles the time (by over 25 %), or
# when the 200,000 lines take 600 s or more.
#
#   bench/compile_bench.sh [--no-build] [RUNS]      (default: 3 runs)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"
translator="$buildDir/bin/qvx-translate"
[ "${1:-}" = "--no-build" ] && { build=0; shift; }
runs="${1:-3}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "Fehler: keine Anzahl von Läufen: $runs" >&2; exit 2; }
cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || { echo "Fehler: $cxx fehlt (tools/setup.sh)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench_build qvx-translate "$work/build.log"
[ -x "$translator" ] || { echo "Fehler: $translator fehlt" >&2; exit 1; }

# The compiler flags of the generated Makefile, without its include folders
flags="$(sed -n '/^\[\[_DEVCPP5_\]\]/,/^\[\[_STOP_\]\]/s/^CXXFLAGS *= *\$(INCS) *//p' "$root/data/mftpl.dat")"
[ -n "$flags" ] || { echo "Fehler: keine CXXFLAGS in data/mftpl.dat" >&2; exit 1; }
read -ra makefileFlags <<<"$flags"
unoptimised=()
for flag in "${makefileFlags[@]}"; do
    [[ "$flag" == -O* ]] && flag=-O0
    unoptimised+=("$flag")
done

# NAME SHAPE LINES: NAME.cpp translated from a generated source
translate() {
    python3 "$root/bench/generate_source.py" --shape "$2" "$3" "$work/$1.prf" >/dev/null
    "$translator" --program-dir "$root" "$work/$1.prf" "$work/$1.cpp" >"$work/translate.log" 2>&1 ||
        { cat "$work/translate.log" >&2; echo "Fehler: die Übersetzung von $1 ist gescheitert" >&2; exit 1; }
}

# NAME FLAGS...: the CPU seconds of one compile of NAME.cpp
compile() {
    local name="$1"
    shift
    python3 - "$cxx" "$work/$name.cpp" "$work/$name.o" "$root/runtime/include" "$work/compile.log" "$@" <<'PY'
import os, subprocess, sys
cxx, source, obj, include, log = sys.argv[1:6]
with open(log, "wb") as output:
    child = subprocess.Popen([cxx, "-c", source, "-o", obj, "-I" + include] + sys.argv[6:],
                             stdout=output, stderr=subprocess.STDOUT)
    _, status, usage = os.wait4(child.pid, 0)
if status != 0:
    sys.stderr.write(open(log, errors="replace").read()[-2000:])
    sys.exit(1)
print("%.2f" % (usage.ru_utime + usage.ru_stime))
PY
}

least() { awk -v a="$1" -v b="${2:-}" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

translate procs12500 procs 12500
translate main12500 main 12500
translate main25000 main 25000
translate main50000 main 50000
translate print200000 print 200000

echo "Flags: $flags ($runs Läufe, je der kürzeste)"
declare -A best
jobs=(procs12500:O0 procs12500:O main12500:O0 main12500:O main25000:O main50000:O print200000:O)
for ((run = 0; run < runs; run++)); do
    for job in "${jobs[@]}"; do
        name="${job%%:*}"
        if [ "${job##*:}" = O0 ]; then
            seconds=$(compile "$name" "${unoptimised[@]}") || { echo "Fehler: $name.cpp kompiliert nicht" >&2; exit 1; }
        else
            seconds=$(compile "$name" "${makefileFlags[@]}") || { echo "Fehler: $name.cpp kompiliert nicht" >&2; exit 1; }
        fi
        best[$job]=$(least "$seconds" "${best[$job]:-}")
    done
done

format='%-46s %9s %11s %8s\n'
printf "$format" "" "-O0 s" "Makefile s" "Faktor"
row() { awk -v l="$1" -v a="${2:-}" -v b="$3" -v f="$format" 'BEGIN {
    printf f, l, (a == "" ? "-" : a), b, (a == "" ? "-" : sprintf("%.2f", b / a)) }'; }
row "12.500 Zeilen, meist in Prozeduren" "${best[procs12500:O0]}" "${best[procs12500:O]}"
row "12.500 Zeilen im Hauptprogramm" "${best[main12500:O0]}" "${best[main12500:O]}"
row "25.000 Zeilen im Hauptprogramm" "" "${best[main25000:O]}"
row "50.000 Zeilen im Hauptprogramm" "" "${best[main50000:O]}"
row "200.000 Zeilen \"print 1\"" "" "${best[print200000:O]}"
echo

awk -v o0="${best[main12500:O0]}" -v m1="${best[main12500:O]}" -v m2="${best[main25000:O]}" \
    -v m4="${best[main50000:O]}" -v p="${best[print200000:O]}" 'BEGIN {
    status = 0
    printf "12.500 Zeilen im Hauptprogramm zu -O0: %.2f (höchstens 3)\n", m1 / o0
    if (m1 > 3 * o0) status = 1
    printf "Verdoppelt, 25.000 zu 12.500: %.2f, 50.000 zu 25.000: %.2f (höchstens 2,5)\n", m2 / m1, m4 / m2
    if (m2 > 2.5 * m1 || m4 > 2.5 * m2) status = 1
    printf "200.000 Zeilen: %.0f s (unter 600)\n", p
    if (p >= 600) status = 1
    print status ? "Zu langsam." : "Alle Ziele erreicht."
    exit status
}'
