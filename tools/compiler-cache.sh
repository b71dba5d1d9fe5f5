# Sourced by the scripts that build (tools/run-tests, tools/build-example):
# a compiler cache where the machine has one, so that what an earlier run
# on this machine compiled is not compiled again. Paths below the checkout
# (the current folder) count from it, so a fresh clone elsewhere finds what
# an earlier one compiled. Settings given in the environment stay.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  # ccache counts the compiler's folder into what it compiles with debug
  # information (the native and the fuzz build), so that another clone
  # would find nothing; the objects' debug information then names the
  # folder of the clone that compiled them first.
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  # A precompiled header is cached only when ccache may trust its defines
  # and the time macros (ours contain neither).
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
fi
