# Sourced by the benchmarks that build with Quorvantix.exe under Wine: the
# set-up, the win64 targets a build needs (unless build=0), and the settings
# that make Quorvantix.exe build with a Dev-C++ 5 compiler folder. Needs
# root (the checkout); leaves the current directory at root.

# Wine sees the Linux tree as drive Z:
windows() { printf 'Z:%s' "${1//\//\\}"; }

"$root/tools/setup.sh" >/dev/null
cd "$root"
if [ "${build:-1}" = 1 ]; then
    cmake --preset win64 >/dev/null
    cmake --build build/win64 -j 4 --target Quorvantix devcpp_compilers program_data runtime_install >/dev/null
fi

# UseCompilerFolder FOLDER: Quorvantix.exe builds with the Dev-C++ 5
# compiler of FOLDER, without its first-run questions
UseCompilerFolder() {
    local key='HKCU\Software\Velmorin\Quorvantix'
    setting() { "$root/tools/wine-run" reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1; }
    setting CompilerPath REG_SZ "$(windows "$1")"
    setting Compiler REG_DWORD 3
    setting SubsequentRun REG_DWORD 1
}

# MeasureTree COMMAND [ARG...]: runs the command with no input and its
# output dropped (or written to the file MEASURE_OUTPUT names); prints "CPU-SECONDS MAX-RSS-MB" of its whole process tree:
# the processor time (user and system) of every process of it and the
# largest resident size of one of them. The measuring process is the tree's
# subreaper, so every process of it, also the wineserver that leaves its
# parent, is waited for and counted.
MeasureTree() {
    python3 - "$@" <<'PY'
import ctypes, os, resource, subprocess, sys
ctypes.CDLL(None).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
with open(os.environ.get("MEASURE_OUTPUT") or os.devnull, "wb") as output:
    subprocess.Popen(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=output, stderr=output)
    # Every process of the tree ends here, the orphans too
    while True:
        try:
            os.wait()
        except ChildProcessError:
            break
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.2f %d" % (usage.ru_utime + usage.ru_stime, usage.ru_maxrss // 1024))
PY
}

# StartDisplay: a virtual display (Xvfb) of its own for Wine's windows,
# outside any measured tree (the desktop the program shows its windows on is
# not part of the build); ended when the script ends. Sets DISPLAY.
StartDisplay() {
    command -v Xvfb >/dev/null || { echo "Fehler: Xvfb fehlt (tools/setup.sh)" >&2; exit 2; }
    local display=$((100 + RANDOM % 800))
    while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
    Xvfb ":$display" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    export DISPLAY=":$display"
}
