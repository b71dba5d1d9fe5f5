#!/usr/bin/env bash
# Speed of the syntax check on generated sources of 1,000, 10,000 and
# 100,000 lines (bench/generate_source.py), against the translation of the
# same sources; run by hand (not part of the tests).
#
#   bench/syntaxcheck_bench.sh [--no-build] [SIZE...]
#
# Builds syntaxcheck_bench as a release build without sanitizers in
# build/bench. The check must stay linear (time per line at the largest size
# at most 1.2 times that at the smallest) and cost no more than translating.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"
bench="$buildDir/bin/syntaxcheck_bench"
limit=1.2
bench_arguments "$@"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench_build syntaxcheck_bench "$work/build.log"
[ -x "$bench" ] || { echo "Fehler: $bench fehlt" >&2; exit 1; }

sources=()
for size in "${sizes[@]}"; do
    python3 "$root/bench/generate_source.py" "$size" "$work/bench_$size.prf" >/dev/null
    sources+=("$work/bench_$size.prf")
done

printf '%10s %12s %14s %12s %9s\n' Zeilen "Check (s)" "µs je Zeile" "Übers. (s)" Meldungen
first=""
failed=0
while read -r lines check translate findings; do
    perLine=$(awk -v t="$check" -v n="$lines" 'BEGIN { printf "%.3f", t * 1e6 / n }')
    printf '%10d %12.4f %14s %12.4f %9d\n' "$lines" "$check" "$perLine" "$translate" "$findings"
    [ -n "$first" ] || first="$perLine"
    if awk -v a="$check" -v b="$translate" 'BEGIN { exit !(a > b) }'; then
        echo "  langsamer als die Übersetzung"
        failed=1
    fi
    last="$perLine"
done < <("$bench" "$root" "${sources[@]}")
ratio=$(awk -v a="$last" -v b="$first" 'BEGIN { printf "%.2f", a / b }')
echo "Zeit je Zeile, größte zu kleinster Quelle: $ratio (Grenze $limit)"
awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r > l) }' && failed=1
exit "$failed"
