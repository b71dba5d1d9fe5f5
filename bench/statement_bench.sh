#!/usr/bin/env bash
# The worst shapes of one statement, run by hand (not part of the tests):
# many string literals, many procedure calls, many imported calls, a long
# procedure name among many parentheses, calls nested without their closing
# brackets (of a procedure, of an imported function, of a procedure with a
# pointer as the last argument), calls of many procedures and calls nested
# deep and closed inside calls left open (of a procedure and of an imported
# function), each as one statement of about 4, 8, 16 and 32 KB, twenty times
# in a source. Each must stay linear: the time per byte of the largest
# statement at most LIMIT (default 2) times that of the smallest.
#
#   bench/statement_bench.sh [--no-build]
#
# Uses the release qvx-translate of build/bench (as bench/translate_bench.sh
# builds it); the start-up, the time for an empty source, is taken off.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"
translator="$buildDir/bin/qvx-translate"
limit="${LIMIT:-2}"
[ "${1:-}" != "--no-build" ] || build=0

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench_build qvx-translate "$work/build.log"
[ -x "$translator" ] || { echo "Fehler: $translator fehlt" >&2; exit 1; }

# Best of three runs, in CPU seconds (user and system) of the translator
# alone, so that other work on the machine does not count.
seconds() {
    python3 - "$translator" "$root" "$1" "$work/out.cpp" <<'PY'
import os, subprocess, sys
best = None
for _ in range(3):
    child = subprocess.Popen([sys.argv[1], "--program-dir", sys.argv[2], sys.argv[3], sys.argv[4]],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    took = usage.ru_utime + usage.ru_stime
    best = took if best is None else min(best, took)
print("%.4f" % best)
PY
}

# The statement of the shape with about `bytes` bytes, twenty times (the
# procedure it calls defined once), so that the time is well above the
# clock's resolution.
write() {
    local shape="$1" bytes="$2" file="$3"
    python3 - "$shape" "$bytes" >"$file" <<'PY'
import sys
shape, size = sys.argv[1], int(sys.argv[2])
def repeat(piece, lead=""):
    return lead + piece * ((size - len(lead)) // len(piece))
times = 20
if shape == "literals":
    print((repeat('"a"+', 'a$ = ') + '"a"\n') * times, end="")
elif shape == "calls":
    print("proc f\nparameters a%\nreturn a%\nendproc")
    print((repeat("f(1)+", "x% = ") + "1\n") * times, end="")
elif shape == "imports":
    print((repeat("g(1)+", "x% = ") + "1\n") * times, end="")
elif shape == "nested":
    print("proc f\nparameters a%\nreturn a%\nendproc")
    print((repeat("f(", "x% = ") + "\n") * times, end="")
elif shape == "openimports":
    print((repeat("g(", "x% = ") + "\n") * times, end="")
elif shape == "openpointer":
    print("proc f\nparameters a%\nreturn a%\nendproc")
    print((repeat("f(", "x% = ") + "a#\n") * times, end="")
elif shape in ("deepclosed", "deepimports"):
    # Four levels in eleven bytes, three of them closed: calls nested deep
    # and closed inside calls left open.
    name = "f(" if shape == "deepclosed" else "g("
    levels = (size - 6) // 11
    if shape == "deepclosed":
        print("proc f\nparameters a%\nreturn a%\nendproc")
    print(("x% = " + name * (4 * levels) + "1" + ")" * (3 * levels) + "\n") * times, end="")
elif shape == "procnames":
    count = (size - 5) // 10
    for i in range(count):
        print("proc p%05d\nparameters a%%\nreturn a%%\nendproc" % i)
    print(("x% = " + "+".join("p%05d(1)" % i for i in range(count)) + "\n") * times, end="")
elif shape == "names":
    name = "n" * 7500
    print("proc " + name + "\nendproc")
    print((repeat("(", "x% = " + name + "(1)+") + "\n") * times, end="")
PY
}

: >"$work/empty.prf"
startup=$(seconds "$work/empty.prf")
printf '%-10s %8s %10s %12s\n' "Form" "Bytes" "netto s" "µs/KB"
status=0
for shape in literals calls imports names nested openimports openpointer procnames deepclosed deepimports; do
    first=""
    last=""
    for bytes in 4000 8000 16000 32000; do
        write "$shape" "$bytes" "$work/$shape.prf"
        took=$(seconds "$work/$shape.prf")
        read -r net perKb < <(awk -v t="$took" -v s="$startup" -v b="$bytes" 'BEGIN {
            n = t - s; if (n < 1e-6) n = 1e-6; printf "%.4f %.1f\n", n, n / (20 * b) * 1e9 }')
        printf '%-10s %8s %10s %12s\n' "$shape" "$bytes" "$net" "$perKb"
        [ -n "$first" ] || first="$perKb"
        last="$perKb"
    done
    if awk -v a="$first" -v b="$last" -v l="$limit" 'BEGIN { exit !(b > a * l) }'; then
        echo "  $shape: über $limit – wächst schneller als linear"
        status=1
    fi
done
exit "$status"
