#!/usr/bin/env bash
# Tests of tools/check-runtime-names: each case is a tree with one run-time
# header and one translator line holding a string literal, and whether the
# check must refuse it; a refusal must name the translator's file, the line
# and the missing name.
#
#   tests/tools/check_runtime_names_test.sh
set -uo pipefail
export LC_ALL=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
check="$here/../../tools/check-runtime-names"
. "$here/case_verdict.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

header='void Known(int a);
void Overloaded(int a);
void Overloaded(const char* a);
#define MACRO_CALL(x) Known(x)'

passed=0
failed=0

# translator line | missing name, or empty when it must be accepted
cases=(
  'const char* t = "Known(%1)";|'
  'const char* t = "Overloaded(%1,%2)";|'
  'std::string t = "_V(" + a + ")"; const char* u = "MACRO_CALL(1)";|_V'
  'const char* t = "Unknown(%1)";|Unknown'
  'const char* t = "x = Known(1) + Lacking (2)";|Lacking'
  'TraceFunction("Unknown()");|'
  'TranslateTracedCall("Unknown()", line, Call);|'
  'const char* t = "TranslateUnknown()";|'
  'const char* t = "obj.Method(1)"; const char* u = "p->Member(1)"; const char* v = "A::B(1)";|'
  'const char* t = "abs(x%)";|'
  'const char* t = "\xFE_0_\xFF()";|'
  '// const char* t = "Unknown(1)";|'
  'const char* t = "Known(1)\nMissing(2)";|Missing'
)

n=0
for row in "${cases[@]}"; do
  source="${row%|*}"
  missing="${row##*|}"
  n=$((n + 1))
  tree="$work/$n"
  mkdir -p "$tree/runtime/include" "$tree/translators/commands" "$tree/driver"
  printf '%s\n' "$header" >"$tree/runtime/include/pbase.h"
  printf '#include "x.h"\n\n%s\n' "$source" >"$tree/translators/commands/cases.cpp"
  printf 'const char* t = "Known(1)";\n' >"$tree/driver/target_writer.cpp"
  output="$("$check" "${CXX:-g++}" "$tree" 2>&1)"
  rc=$?
  judgeCase "$([ -n "$missing" ] && echo 1 || echo 0)" $rc "$output" \
    "FAIL translators/commands/cases.cpp:3: $missing fehlt" "$source"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
