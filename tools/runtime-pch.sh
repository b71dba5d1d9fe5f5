# Sourced by the fixture checks: the run-time headers every generated
# program and PrfMain.cpp include first (runtime/precompiled/
# runtime_headers.h), precompiled once per build tree and flag set
# (cmake/precompile_runtime_headers.cmake) instead of parsed again in each
# of their compiles. g++ takes DIR/stdarg.h.gch and DIR/windows.h.gch (the
# first include of a program and of PrfMain.cpp) only when they were made
# with the flags of the compile; it reads the headers themselves otherwise,
# so a compile with other flags is still right.
#
# runtimePchFlags DIR INCLUDE LIST sets pchFlags to what a compile adds to
# take them: nothing when they are missing or older than a header of
# INCLUDE or LIST, which g++ would not notice.

runtimePchFlags() {
    local dir="$1" include="$2" list="$3" name
    pchFlags=()
    [ -n "$dir" ] || return 0
    for name in stdarg.h.gch windows.h.gch; do
        [ -f "$dir/$name" ] || return 0
        [ -z "$(find "$include" "$list" -maxdepth 1 -name '*.h' -newer "$dir/$name" -print -quit)" ] || return 0
    done
    # -fpch-preprocess: a compiler cache sees the .gch the compile takes
    pchFlags=(-I "$dir" -fpch-preprocess)
}
