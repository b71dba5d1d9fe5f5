# What the benchmarks share, sourced by them: their arguments and the release
# build without sanitizers in build/bench. Sets root and buildDir.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
buildDir="$root/build/bench"

# "[--no-build] [SIZE...]": sets build (0 with --no-build) and sizes, the
# line counts given or else 1,000, 10,000 and 100,000.
bench_arguments() {
    build=1
    if [ "${1:-}" = "--no-build" ]; then
        build=0
        shift
    fi
    sizes=("$@")
    [ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000)
    for size in "${sizes[@]}"; do
        [[ "$size" =~ ^[0-9]+$ ]] || { echo "Fehler: keine Zeilenzahl: $size" >&2; exit 2; }
    done
}

# Builds target in build/bench unless build is 0, with its output in log;
# on failure shows the end of the log and exits 1.
bench_build() {
    local target="$1" log="$2"
    [ "${build:-1}" -eq 1 ] || return 0
    echo "Baue $target (Release) in $buildDir ..."
    if ! (cd "$root" &&
        cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVX_TESTS=OFF &&
        cmake --build build/bench --target "$target") >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "Fehler: der Build von $target ist gescheitert" >&2
        exit 1
    fi
}
