#!/usr/bin/env bash
# examples/hello.prf from source to program, end to end under Wine, run by
# hand (not part of the tests): Quorvantix.exe -f hello.prf -o FOLDER
# -silent -close with a compiler folder of its own, a copy of the x86_64
# Dev-C++ 5 folder's programs that our build did not give precompiled
# headers. The processor time (user and system) of the whole process tree:
# Wine's starts, the wineserver, the translation, make, the compiles, the
# link. The measuring process is the subreaper of the tree, so every
# process of it, also the wineserver that leaves its parent, is waited for
# and counted; nothing else may use the build tree's Wine prefix meanwhile
# (no tests).
#
# Three kinds in turns, round after round, each keeping its best time:
#   ohne  qvx cannot be made (a file of that name): the headers are read
#         by each compile, as for every such folder before
#   kalt  no qvx: the build precompiles the run-time headers first
#   warm  qvx from the build before
#
#   bench/hello_bench.sh [--no-build] [RUNS]   (default: 3 rounds)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build=1
[ "${1:-}" = "--no-build" ] && { build=0; shift; }
runs="${1:-3}"
command -v python3 >/dev/null || { echo "Fehler: python3 fehlt" >&2; exit 2; }

. "$here/quorvantix_under_wine.sh"

work="$root/build/hello_bench"
rm -rf "$work"
mkdir -p "$work"
compiler="$work/compiler"
mkdir -p "$compiler"
cp -a build/win64/compilers/devcpp5-x86_64/bin "$compiler/bin"
cp examples/hello.prf "$work/"

export WINEPREFIX="$root/build/wineprefix"
UseCompilerFolder "$compiler"
wineserver -w
StartDisplay

# KIND: one build of that kind; its processor seconds on standard output
once() {
    rm -rf "$work/out"
    mkdir -p "$work/out"
    case "$1" in
        ohne) rm -rf "$compiler/qvx"; : >"$compiler/qvx" ;;
        kalt) rm -rf "$compiler/qvx" ;;
        warm) [ -f "$compiler/qvx/stdarg.h.gch" ] || { echo "Fehler: kein qvx für warm" >&2; exit 1; } ;;
    esac
    MeasureTree "$root/tools/wine-run" build/win64/bin/Quorvantix.exe -f "$(windows "$work/hello.prf")" \
        -o "$(windows "$work/out")" -silent -close | cut -d' ' -f1
    [ -f "$work/out/hello_cpp/hello.exe" ] || { echo "Fehler: hello.exe wurde nicht gebaut ($1)" >&2; exit 1; }
    case "$1" in
        ohne) rm -f "$compiler/qvx" ;;
        kalt) [ -f "$compiler/qvx/stdarg.h.gch" ] ||
            { echo "Fehler: der kalte Build hat keine vorkompilierten Header gemacht" >&2; exit 1; } ;;
    esac
}

least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }

best_ohne="" best_kalt="" best_warm=""
for ((run = 0; run < runs; run++)); do
    for kind in ohne kalt warm; do
        took="$(once "$kind")"
        printf '%-5s %6.2f s\n' "$kind" "$took" >&2
        case "$kind" in
            ohne) best_ohne="$(least "$took" "$best_ohne")" ;;
            kalt) best_kalt="$(least "$took" "$best_kalt")" ;;
            warm) best_warm="$(least "$took" "$best_warm")" ;;
        esac
    done
done
printf 'hello.prf bis hello.exe, Prozessorzeit des ganzen Prozessbaums, beste von %d:\n' "$runs"
printf '  ohne vorkompilierte Header  %6.2f s\n' "$best_ohne"
printf '  kalt (sie werden gemacht)   %6.2f s\n' "$best_kalt"
printf '  warm (sie sind da)          %6.2f s\n' "$best_warm"
printf 'Last: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
