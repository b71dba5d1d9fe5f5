#!/usr/bin/env bash
# Translation speed and memory of qvx-translate on generated sources of
# 1,000, 10,000 and 100,000 lines, run by hand (not part of the tests).
#
#   bench/translate_bench.sh [--no-build] [SIZE...]
#
# Builds the driver as a release build without sanitizers in build/bench,
# generates the sources (bench/generate_source.py), translates each a few
# times and reports the best CPU time, the statements per second and the peak
# memory. The translation must stay linear: the time per statement at the
# largest size may be at most 1.2 times that at the smallest. Start-up (the
# time for an empty source) is reported and also taken off, since at 1,000
# lines it is most of the run.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"
translator="$buildDir/bin/qvx-translate"
limit=1.2
bench_arguments "$@"

command -v python3 >/dev/null || { echo "Fehler: python3 fehlt" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench_build qvx-translate "$work/build.log"
[ -x "$translator" ] || { echo "Fehler: $translator fehlt" >&2; exit 1; }

# Runs the command once and prints "cpu_seconds peak_kib". A tiny C++
# wrapper forks, execs and reaps the translator with wait4: the time is the
# child's own CPU time (user and system), so other work on the machine does
# not count as the wall clock would; the peak is the child's own (a child
# forked from python3 would inherit python's size as its peak), the clock
# finer than /usr/bin/time's hundredths, and nothing needs to be installed.
measureRun="$buildDir/measure-run"
cat >"$work/measure_run.cpp" <<'EOF'
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return 2;
    const double seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "Fehler: %s endete mit %d\n", argv[1], status);
        return 1;
    }
    std::printf("%.6f %ld\n", seconds, usage.ru_maxrss);  // KiB on Linux
    return 0;
}
EOF
c++ -O2 -o "$measureRun" "$work/measure_run.cpp" ||
    { echo "Fehler: der Messhelfer lässt sich nicht bauen" >&2; exit 1; }

measureOnce() {
    "$measureRun" "$@"
}

# Best time and largest peak of several runs.
measure() {
    local runs="$1"
    shift
    local best="" peak=0 seconds kib
    for _ in $(seq "$runs"); do
        read -r seconds kib < <(measureOnce "$@") || exit 1
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best="$seconds"
        fi
        [ "$kib" -gt "$peak" ] && peak="$kib"
    done
    echo "$best $peak"
}

# More runs where a run is short, so that noise does not decide.
runsFor() {
    if [ "$1" -le 1000 ]; then echo 31; elif [ "$1" -le 10000 ]; then echo 9; else echo 5; fi
}

: >"$work/empty.prf"
read -r startup startupKib < <(measure 31 "$translator" --program-dir "$root" "$work/empty.prf" "$work/empty.cpp")

format='%-8s %10s %9s %9s %9s %12s %9s\n'
printf "$format" "Zeilen" "Anweisung." "CPU s" "netto s" "µs/Anw." "Anw./s" "Peak KiB"
printf "$format" "leer" 0 "$(printf '%.4f' "$startup")" "-" "-" "-" "$startupKib"

results=()
for size in "${sizes[@]}"; do
    source="$work/bench$size.prf"
    read -r lines statements < <(python3 "$root/bench/generate_source.py" "$size" "$source") || exit 1
    read -r seconds kib < <(measure "$(runsFor "$size")" \
        "$translator" --program-dir "$root" "$source" "$work/bench$size.cpp")
    # Net: less the start-up of an empty source; the rate is of the net time.
    read -r net perStatement rate < <(awk -v s="$seconds" -v st="$startup" -v n="$statements" 'BEGIN {
        net = s - st; if (net < 1e-6) net = 1e-6
        printf "%.4f %.2f %.0f\n", net, net / n * 1e6, n / net }')
    printf "$format" "$lines" "$statements" "$(printf '%.4f' "$seconds")" "$net" "$perStatement" "$rate" "$kib"
    results+=("$statements $seconds $net")
done

[ ${#results[@]} -ge 2 ] || exit 0
read -r n1 s1 net1 <<<"${results[0]}"
read -r n2 s2 net2 <<<"${results[-1]}"
echo
awk -v limit="$limit" -v small="${sizes[0]}" -v large="${sizes[-1]}" \
    -v n1="$n1" -v s1="$s1" -v net1="$net1" -v n2="$n2" -v s2="$s2" -v net2="$net2" 'BEGIN {
    raw = (s2 / n2) / (s1 / n1)
    net = (net2 / n2) / (net1 / n1)
    printf "Zeit je Anweisung, %s zu %s Zeilen: %.3f netto (%.3f mit Start)\n", large, small, net, raw
    # The net figure decides: with the start-up in it, the small source
    # looks slow and hides any growth.
    if (net <= limit) {
        printf "Innerhalb von %.1f: die Übersetzung wächst linear.\n", limit
    } else {
        printf "Über %.1f: die Übersetzung wächst schneller als linear.\n", limit
        exit 1
    }
}'
