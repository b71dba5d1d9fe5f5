#!/usr/bin/env bash
# Tests of tools/check-layers: each case is a tree of one file with one
# include, and whether the check must refuse it; a refusal must name the file
# and the include.
#
#   tests/tools/check_layers_test.sh
set -uo pipefail
export LC_ALL=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
check="$here/../../tools/check-layers"
. "$here/case_verdict.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

passed=0
failed=0

# file | included header | refused (1) or accepted (0)
cases=(
  "engine/heap_strings.cpp|engine/regexp.h|0"
  "engine/string_protection.cpp|translators/statements/statement_translators.h|1"
  "engine/symbol_tables.cpp|driver/line_translation.h|1"
  "translators/statements/loops.cpp|engine/translation_state.h|0"
  "translators/commands/misc.cpp|translators/functions/function_translators.h|0"
  "translators/statements/loops.cpp|driver/translation_engine.h|1"
  "translators/commands/directive_lines.cpp|project/project.h|1"
  "driver/line_translation.cpp|translators/commands/command_translators.h|0"
  "driver/target_writer.h|driver/nested_procedures.h|0"
  "driver/target_writer.cpp|engine/heap_strings.h|0"
  "driver/target_writer.cpp|syntaxcheck/check.h|1"
  "syntaxcheck/check.cpp|driver/translation_engine.h|0"
  "syntaxcheck/check.cpp|project/project.h|1"
  "project/build.cpp|syntaxcheck/check.h|0"
  "app/main_window.cpp|project/project.h|0"
  "app/main_window.cpp|plugins/common/host_api.h|0"
  "app/main_window.cpp|plugins/zindrel/zindrel.h|1"
  "plugins/zindrel/zindrel.cpp|plugins/common/host_api.h|0"
  "plugins/zindrel/zindrel.cpp|plugins/zindrel/zindrel.h|0"
  "plugins/zindrel/zindrel.cpp|plugins/morvell/morvell.h|1"
  "plugins/zindrel/zindrel.cpp|app/main_window.h|1"
  "cli/qvx_translate.cpp|app/main_window.h|0"
)

n=0
for row in "${cases[@]}"; do
  IFS='|' read -r file included refused <<<"$row"
  n=$((n + 1))
  tree="$work/$n"
  mkdir -p "$tree/$(dirname "$file")"
  printf '#include <cstring>\n\n#include "%s"\n' "$included" >"$tree/$file"
  output="$("$check" "$tree" 2>&1)"
  rc=$?
  judgeCase "$refused" $rc "$output" "$file: #include \"$included\"" "$file including $included"
done

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
