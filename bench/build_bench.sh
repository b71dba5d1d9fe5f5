#!/usr/bin/env bash
# Whole-build speed of qvx-build (Project::Build: include expansion, header
# steps, syntax check, translation, PrfMain.cpp, Makefile and make.bat; make
# is not run) on generated sources of 1,000, 10,000 and 100,000 lines, run
# by hand (not part of the tests).
#
#   bench/build_bench.sh [--no-build] [SIZE...]
#
# Builds the driver as a release build without sanitizers in build/bench and
# a program folder of its own in a temporary folder (the data folder with its
# resource files made by windres, the run-time headers, empty stand-ins for
# the run-time libraries, which the build only copies). The build must stay
# linear: the CPU time per line at the largest size, less that of an empty
# source, may be at most 1.2 times that at the smallest.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"
builder="$buildDir/bin/qvx-build"
limit=1.2
bench_arguments "$@"

command -v python3 >/dev/null || { echo "Fehler: python3 fehlt" >&2; exit 2; }
windres="$(command -v i686-w64-mingw32-windres || true)"
[ -n "$windres" ] || { echo "Fehler: i686-w64-mingw32-windres fehlt (tools/setup.sh)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench_build qvx-build "$work/build.log"
[ -x "$builder" ] || { echo "Fehler: $builder fehlt" >&2; exit 1; }

program="$work/program"
mkdir -p "$program/data"
cp "$root"/data/*.dat "$program/data/"
for variant in "" x; do
    defines=()
    [ "$variant" = x ] && defines=(-DQRVTX_XPROFAN_RESOURCE)
    for format in coff res; do
        name="${variant}resmd.dat"
        [ "$format" = res ] && name="${variant}resb.dat"
        "$windres" "${defines[@]}" -c 1252 -O "$format" -i "$root/data/resources/resource.rc" \
            -o "$program/data/$name"
    done
done
ln -s "$root/runtime/include" "$program/include"
for kind in devcpp4 devcpp5 msvc bcc trbcc; do
    mkdir -p "$program/lib/$kind"
    for library in base str win txt gdi file db dde ftp smtp sql gl; do
        : >"$program/lib/$kind/plib$library.lib"
        : >"$program/lib/$kind/libplib$library.a"
    done
done

# CPU seconds (user and system) of the best of runs builds of source into a
# fresh output folder: the wall clock counts whatever else the machine runs,
# and the best of few runs at one size against that of many at another
# would tilt the ratio.
measure() {
    python3 - "$builder" "$program" "$2" "$work/out" "$1" "$work/run.log" <<'PY' || exit 1
import os, shutil, subprocess, sys
builder, program, source, out, runs, log = sys.argv[1:7]
best = None
for _ in range(int(runs)):
    shutil.rmtree(out, ignore_errors=True)
    os.mkdir(out)
    with open(log, "wb") as output:
        child = subprocess.Popen([builder, "--program-dir", program, source, out], stdout=output,
                                 stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.stderr.write(open(log, errors="replace").read()[-2000:])
        sys.stderr.write("Fehler: der Build von %s ist gescheitert\n" % source)
        sys.exit(1)
    took = usage.ru_utime + usage.ru_stime
    best = took if best is None else min(best, took)
print("%.4f" % best)
PY
}

runsFor() {
    if [ "$1" -le 1000 ]; then echo 9; elif [ "$1" -le 10000 ]; then echo 5; else echo 3; fi
}

: >"$work/empty.prf"
startup=$(measure 9 "$work/empty.prf")
format='%-8s %9s %9s %10s\n'
printf "$format" "Zeilen" "CPU s" "netto s" "µs/Zeile"
printf "$format" "leer" "$startup" "-" "-"

results=()
for size in "${sizes[@]}"; do
    source="$work/bench$size.prf"
    read -r lines _ < <(python3 "$root/bench/generate_source.py" "$size" "$source") || exit 1
    seconds=$(measure "$(runsFor "$size")" "$source")
    read -r net perLine < <(awk -v s="$seconds" -v st="$startup" -v n="$lines" 'BEGIN {
        net = s - st; if (net < 1e-6) net = 1e-6
        printf "%.4f %.2f\n", net, net / n * 1e6 }')
    printf "$format" "$lines" "$seconds" "$net" "$perLine"
    results+=("$lines $net")
done

[ ${#results[@]} -ge 2 ] || exit 0
read -r n1 net1 <<<"${results[0]}"
read -r n2 net2 <<<"${results[-1]}"
echo
awk -v limit="$limit" -v small="${sizes[0]}" -v large="${sizes[-1]}" \
    -v n1="$n1" -v net1="$net1" -v n2="$n2" -v net2="$net2" 'BEGIN {
    ratio = (net2 / n2) / (net1 / n1)
    printf "Zeit je Zeile, %s zu %s Zeilen: %.3f netto\n", large, small, ratio
    if (ratio <= limit) {
        printf "Innerhalb von %.1f: der Build wächst linear.\n", limit
    } else {
        printf "Über %.1f: der Build wächst schneller als linear.\n", limit
        exit 1
    }
}'
