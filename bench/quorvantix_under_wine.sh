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
