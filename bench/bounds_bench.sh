#!/usr/bin/env bash
# Inputs that once made the work or the output grow faster than the input,
# run by hand (not part of the tests), each at 1, 2, 4 and 8 times a base
# size: header definitions (a long self-referring definition; many
# references to a plain one), include parameters (lines full of "?_"),
# warnings of the statement reader (a NUL in every line) and the nesting
# depth (nested IF blocks translated, and checked in a build; nested
# conditional blocks; nested procedures; calls nested deep, most of them
# closed, inside calls left open, checked and translated in a build), many
# definitions (DEF external functions and macros with statements calling
# them, classes with a method each, structures derived one from the other,
# independent structures, structures each embedding one and the same
# structure). Each
# must stay linear: the CPU time per unit at 8x at most LIMIT (default 2)
# times that at 1x. The output of the nesting shapes is measured too, in
# bytes per input byte.
#
#   [TRANSLATOR=PATH] bench/bounds_bench.sh [--no-build] [SHAPE...]
#
# With shapes named only those run.
#
# Uses the release qvx-build and qvx-translate of build/bench; the program
# folder is the repository (its data folder holds ogl.dat and the language
# tables). The builds stop after the translation (no include folder to copy
# the run-time headers from); the steps measured have run by then. The
# start-up, the time for an empty source, is taken off.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"
builder="$buildDir/bin/qvx-build"
# TRANSLATOR: another qvx-translate to measure (the native build with its
# sanitizers, where copies of long lines cost the most).
translator="${TRANSLATOR:-$buildDir/bin/qvx-translate}"
limit="${LIMIT:-2}"
if [ "${1:-}" = "--no-build" ]; then
    build=0
    shift
fi
only=("$@")
# Whether the shape is to run: every one without names given.
chosen() {
    [ ${#only[@]} -eq 0 ] && return 0
    local name
    for name in "${only[@]}"; do [ "$name" = "$1" ] && return 0; done
    return 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench_build qvx-build "$work/build.log"
bench_build qvx-translate "$work/build.log"
for tool in "$builder" "$translator"; do
    [ -x "$tool" ] || { echo "Fehler: $tool fehlt" >&2; exit 1; }
done

# Best of three runs of a tool on folder/main.prf, in CPU seconds (user and
# system) of the tool alone; prints the seconds, the bytes of the generated
# .cpp (0 when there is none) and the peak memory in KB.
measure() {
    python3 - "$1" "$root" "$2" <<'PY'
import glob, os, shutil, subprocess, sys
tool, root, folder = sys.argv[1:4]
source = os.path.join(folder, "main.prf")
out = os.path.join(folder, "out")
best = None
size = 0
peak = 0
for _ in range(3):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    target = [out] if tool.endswith("qvx-build") else [os.path.join(out, "main.cpp")]
    # The peak as /usr/bin/time sees it: a child of this script starts as
    # a copy of it, and its own count would begin with that.
    peakFile = os.path.join(folder, "peak.txt")
    child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peakFile, tool, "--program-dir", root, source] +
                             target, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    took = usage.ru_utime + usage.ru_stime
    best = took if best is None else min(best, took)
    with open(peakFile) as f:
        peak = max(peak, int(f.read().split()[-1]))
    found = glob.glob(os.path.join(out, "**", "main.cpp"), recursive=True)
    size = os.path.getsize(found[0]) if found else 0
print("%.4f %d %d" % (best, size, peak))
PY
}

# The files of a shape with n units into folder (main.prf and what it needs).
write() {
    python3 - "$1" "$2" "$3" <<'PY'
import os, sys
shape, n, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def put(name, text):
    with open(os.path.join(folder, name), "w", newline="") as f:
        f.write(text)
CHAINS = {"neqchain": "<>", "ltchain": "<", "gtchain": ">", "lechain": "<=", "gechain": ">=",
          "shrchain": ">>", "shlchain": "<<", "idivchain": "\\"}
# Comparisons between bit operators: each comparison's operands go into brackets.
BITCHAINS = {"bitequchain": ("a% | 1", " = "), "bitandchain": ("a% & 1", " = "), "bitltchain": ("a% | 1", " < ")}
def procs(count):
    return "".join("proc p%d\r\nparameters a%%\r\nreturn a%%\r\nendproc\r\n" % i for i in range(count))
if shape == "selfheader":      # n: bytes of a definition that ends in itself (refused at once)
    put("my.inc", "A=" + "x" * n + "~A\r\n")
    put("main.prf", "$H my.inc\r\nprint ~A\r\n")
elif shape == "manyrefs":      # n: references to a plain definition, 200 lines
    put("my.inc", "A=" + "~B" * n + "\r\nB=x\r\n")
    put("main.prf", "$H my.inc\r\n" + "a$ = \"~A\"\r\nprint ~A\r\n" * 200)
elif shape == "parameter":     # n: lines of an include file, each full of "?_"
    put("p.inc", ("x$ = \"" + "?_" * 400 + "\"\r\n" + "y% = " + "+".join(["?_"] * 400) + "\r\n") * n)
    put("main.prf", "$I p.inc=12345678\r\n")
elif shape == "warnings":      # n: lines with a NUL
    put("main.prf", "a\0\r\n" * n)
elif shape in ("nestedif", "checkedif"):  # n: nested IF blocks (translated; checked and built)
    put("main.prf", "if 1\r\n" * n + "endif\r\n" * n)
elif shape == "ifdef":         # n: nested conditional blocks
    put("main.prf", "$IFDEF WIN32\r\n" * n + "print 1\r\n" + "$ENDIF\r\n" * n)
elif shape == "checkedcalls":  # n: bytes of a statement of calls nested deep, three in four closed, 20 times
    levels = (n - 6) // 11
    put("main.prf", "proc f\r\nparameters a%\r\nreturn a%\r\nendproc\r\n" +
        ("x% = " + "f(" * (4 * levels) + "1" + ")" * (3 * levels) + "\r\n") * 20)
elif shape == "extfuncs":      # n: DEF external functions, 2.5 n statements calling them
    put("main.prf", "".join('def Api%d(2) ! "user32.dll","Api%d"\r\n' % (i, i) for i in range(n)) +
        "declare a%\r\n" + "".join("a%% = api%d(a%%, %d) + 1\r\n" % (i % n, i) for i in range(n * 5 // 2)))
elif shape == "macros":        # n: DEF macros, 2.5 n statements calling them
    put("main.prf", "".join("def f%d(1) %%(1) + %d\r\n" % (i, i) for i in range(n)) +
        "declare a%\r\n" + "".join("a%% = f%d(a%%) + 1\r\n" % (i % n) for i in range(n * 5 // 2)))
elif shape == "classes":       # n: classes with one method each, n method calls
    put("main.prf", "".join("class c%d = x%%, m@\r\nproc c%d.m\r\nparameters a%%\r\nreturn a%% + 1\r\nendproc\r\n"
                            % (i, i) for i in range(n)) +
        "declare o#, a%\r\ndim o#, c0\r\n" + "".join("a%% = o#.m(%d)\r\n" % i for i in range(n)))
elif shape in ("derived", "derivedcheck"):  # n: structures each derived from the one before (translated; built)
    put("main.prf", "struct s0 = x0%\r\n" + "".join("struct s%d = s%d, x%d%%\r\n" % (i, i - 1, i) for i in range(1, n)))
elif shape == "structs":       # n: independent structures
    put("main.prf", "".join("struct t%d = a%%, b$(8), c!\r\n" % i for i in range(n)))
elif shape == "embedded":      # n: structures embedding one and the same structure
    put("main.prf", "struct point = x%, y%\r\n" + "".join("struct b%d = p!point, z%d%%\r\n" % (i, i) for i in range(n)))
elif shape == "nestedproc":    # n: nested procedures in one
    put("main.prf", "proc a\r\n" + "".join("proc p%d\r\n" % i for i in range(n)) + "endproc\r\n" * (n + 1))
elif shape == "divchain":        # n: operators "/" in one statement, 20 times
    put("main.prf", "declare a%\r\n" + ("a% = a%" + "/a%" * n + "\r\n") * 20)
elif shape == "equchain":      # n: operators "=" in one statement
    put("main.prf", "declare a%\r\na% = a%" + "=a%" * n + "\r\n")
elif shape in ("nestedindex", "checkedindex"):  # n: index groups nested in one statement (translated; built)
    put("main.prf", "declare a%[10], x%\r\nx% = " + "a%[" * n + "1" + "]" * n + "\r\n")
elif shape in ("ltmember", "gtmember"):  # n: "<" or ">" in one statement that holds a string member
    put("main.prf", "struct s = m$(8), k%\r\ndeclare p#, a%\r\ndim p#, s\r\na% = len(p#.m$)" +
        ("<a%" if shape == "ltmember" else ">a%") * n + "\r\n")
elif shape in CHAINS:          # n: operators of one kind in one statement
    put("main.prf", "declare a%\r\na% = a%" + (CHAINS[shape] + "a%") * n + "\r\n")
elif shape in BITCHAINS:       # n: comparisons of one kind between bit operators in one statement
    operand, comparison = BITCHAINS[shape]
    put("main.prf", "declare a%, x%\r\nx% = " + comparison.join([operand] * (n + 1)) + "\r\n")
elif shape == "opencalls":     # n: procedures, all called nested in one statement left open
    put("main.prf", "declare x%\r\n" + procs(n) + "x% = " + "".join("p%d(" % i for i in range(n)) + "\r\n")
elif shape == "opensum":       # n: procedures, each called once in a sum whose last call is left open
    put("main.prf", "declare x%\r\n" + procs(n) + "x% = " + "".join("p%d(1)+" % i for i in range(n - 1)) +
        "p%d(\r\n" % (n - 1))
elif shape == "cutcalls":      # n: procedures, all called nested and closed in one statement, cut at the cap at 8x
    put("main.prf", "declare x%\r\n" + procs(n) + "x% = " + "".join("p%d(" % i for i in range(n)) + "1" + ")" * n +
        "\r\n")
elif shape == "checkedprocs":  # n: nested procedures with a parameter each, checked in a build
    put("main.prf", "proc a\r\n" + "".join("proc p%d\r\nparameters a%d%%\r\n" % (i, i) for i in range(n)) +
        "endproc\r\n" * (n + 1))
elif shape == "unknowncalls":  # n: calls of unknown functions in one statement, checked in a build
    put("main.prf", "declare x%\r\nx% = 0" + "+q(1)" * n + "\r\n")
elif shape == "includes":      # n: expansions, a third root of them $I lines in each of three files
    k = round(n ** (1.0 / 3))
    put("main.prf", "$I a.inc\r\n" * k)
    put("a.inc", "$I b.inc\r\n" * k)
    put("b.inc", "$I c.inc\r\n" * k)
    put("c.inc", "x% = 1\r\n")
PY
}

run_shape() {
    local shape="$1" tool="$2" base="$3" unit="$4"
    chosen "$shape" || return 0
    local folder="$work/$shape"
    local first="" last=""
    for factor in 1 2 4 8; do
        rm -rf "$folder"
        mkdir -p "$folder"
        local n=$((base * factor))
        write "$shape" "$n" "$folder"
        local bytes
        bytes=$(cat "$folder"/* | wc -c)
        read -r took size _ < <(measure "$tool" "$folder")
        local startup="$startupBuild"
        [ "$tool" = "$translator" ] && startup="$startupTranslate"
        read -r net perUnit ratio < <(awk -v t="$took" -v s="$startup" -v n="$n" -v o="$size" -v b="$bytes" 'BEGIN {
            d = t - s; if (d < 1e-6) d = 1e-6; printf "%.4f %.3f %.1f\n", d, d / n * 1e6, o / b }')
        printf '%-11s %3sx %8s %-10s %9s %12s %10s\n' "$shape" "$factor" "$n" "$unit" "$net" "$perUnit" "$ratio"
        [ -n "$first" ] || first="$perUnit"
        last="$perUnit"
    done
    # Below a microsecond per unit the clock's resolution decides.
    if awk -v a="$first" -v b="$last" -v l="$limit" 'BEGIN { exit !(b > a * l && b > 1) }'; then
        echo "  $shape: über $limit – wächst schneller als linear"
        status=1
    fi
}

mkdir -p "$work/empty"
: >"$work/empty/main.prf"
read -r startupBuild _ _ < <(measure "$builder" "$work/empty")
read -r startupTranslate _ _ < <(measure "$translator" "$work/empty")
printf '%-11s %4s %8s %-10s %9s %12s %10s\n' "Form" "" "Anzahl" "Einheit" "netto s" "µs/Einheit" ".cpp/Quelle"
status=0
run_shape selfheader "$builder" 30000 Bytes
run_shape manyrefs "$builder" 1500 Verweise
run_shape parameter "$builder" 250 Zeilen
run_shape warnings "$translator" 2500 Zeilen
run_shape nestedif "$translator" 500 Ebenen
run_shape checkedif "$builder" 5000 Ebenen
run_shape ifdef "$builder" 10000 Ebenen
run_shape nestedproc "$translator" 500 Ebenen
run_shape checkedcalls "$builder" 4000 Bytes
run_shape extfuncs "$builder" 500 Definitionen
run_shape macros "$builder" 500 Definitionen
run_shape classes "$builder" 625 Klassen
run_shape derived "$translator" 500 Strukturen
run_shape structs "$builder" 2500 Strukturen
run_shape embedded "$translator" 2500 Strukturen

# --- Repeated shapes of one statement, one scope and one include --------
# Each with its peak memory: the translator on an operator chain (of "/",
# "=", "<>", "<", ">", "<=", ">=", ">>", "<<" and "\", of "<" and ">" in a
# line with a string member, and of comparisons between "|" or "&"
# operators), on index groups nested in one statement ("a%[a%[...]]", also
# checked in a build) and on calls of many
# procedures (nested and left open, a sum whose last call is left open,
# nested and closed but cut at the cap), and a
# build (include expansion and syntax check) of nested procedures with a
# parameter each, of unknown calls on one line, of includes that multiply
# (a bound stops them) and of structures each derived from the one before.
# A shape whose statements the cap of 32,767 bytes bounds (statements > 0)
# passes with each statement at 8x under a second; any other must stay
# linear in time and memory, and where seconds are given take at most as
# many at 8x.
run_repeated() {
    local shape="$1" tool="$2" base="$3" unit="$4" statements="${5:-0}" most="${6:-}"
    chosen "$shape" || return 0
    local folder="$work/$shape"
    local first="" last="" firstPeak="" lastPeak=""
    for factor in 1 2 4 8; do
        rm -rf "$folder"
        mkdir -p "$folder"
        local n=$((base * factor))
        write "$shape" "$n" "$folder"
        read -r took _ peak < <(measure "$tool" "$folder")
        local startup="$startupBuild"
        [ "$tool" = "$translator" ] && startup="$startupTranslate"
        read -r net perUnit < <(awk -v t="$took" -v s="$startup" -v n="$n" 'BEGIN {
            d = t - s; if (d < 1e-6) d = 1e-6; printf "%.4f %.3f\n", d, d / n * 1e6 }')
        printf '%-12s %3sx %8s %-10s %9s %12s %9s MB\n' "$shape" "$factor" "$n" "$unit" "$net" "$perUnit" \
            "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
        [ -n "$first" ] || { first="$perUnit"; firstPeak="$peak"; }
        last="$perUnit"
        lastPeak="$peak"
    done
    if [ "$statements" -gt 0 ]; then
        if awk -v t="$net" -v n="$statements" 'BEGIN { exit !(t / n > 1) }'; then
            echo "  $shape: eine Anweisung an der Grenze braucht über eine Sekunde"
            status=1
        fi
    elif awk -v a="$first" -v b="$last" -v l="$limit" 'BEGIN { exit !(b > a * l && b > 1) }'; then
        echo "  $shape: über $limit – wächst schneller als linear"
        status=1
    fi
    if [ -n "$most" ] && awk -v t="$net" -v m="$most" 'BEGIN { exit !(t > m) }'; then
        echo "  $shape: bei 8x über $most s"
        status=1
    fi
    # The peak memory at 8x within 8 times that at 1x and some room.
    if awk -v a="$firstPeak" -v b="$lastPeak" 'BEGIN { exit !(b > a * 8 * 1.25 && b > 65536) }'; then
        echo "  $shape: Speicher wächst schneller als linear"
        status=1
    fi
}

printf '%-12s %4s %8s %-10s %9s %12s %12s\n' "Form" "" "Anzahl" "Einheit" "netto s" "µs/Einheit" "Spitze"
run_repeated divchain "$translator" 1300 Operatoren 20
run_repeated equchain "$translator" 1300 Operatoren 1
# Index groups nested 8,000 deep at 8x (32 KB), translated and built.
run_repeated nestedindex "$translator" 1000 Ebenen 0 0.5
run_repeated checkedindex "$builder" 1000 Ebenen 0 0.5
# The comparisons, the shifts and "\": chains of up to 32 KB at 8x.
run_repeated neqchain "$translator" 1000 Operatoren 1
run_repeated ltchain "$translator" 1300 Operatoren 1
run_repeated gtchain "$translator" 1300 Operatoren 1
run_repeated lechain "$translator" 1000 Operatoren 1
run_repeated gechain "$translator" 1000 Operatoren 1
run_repeated shrchain "$translator" 1000 Operatoren 1
run_repeated shlchain "$translator" 1000 Operatoren 1
run_repeated idivchain "$translator" 1300 Operatoren 1
# A string member in the line: its comparisons are rewritten round by round.
run_repeated ltmember "$translator" 1300 Operatoren 0 0.5
run_repeated gtmember "$translator" 1300 Operatoren 0 0.5
# "a% | 1 = a% | 1 = ...", "&" and "=", "|" and "<": chains of up to 32 KB at 8x.
run_repeated bitequchain "$translator" 450 Vergleiche 1
run_repeated bitandchain "$translator" 450 Vergleiche 1
run_repeated bitltchain "$translator" 450 Vergleiche 1
run_repeated opencalls "$translator" 800 Prozeduren 1
# The sum stays below the cap at 8x.
run_repeated opensum "$translator" 400 Prozeduren 1
run_repeated cutcalls "$translator" 800 Prozeduren 1
run_repeated checkedprocs "$builder" 500 Ebenen
run_repeated unknowncalls "$builder" 800 Aufrufe
run_repeated includes "$builder" 64000 Einbindungen
run_repeated derivedcheck "$builder" 500 Strukturen
exit "$status"
