# The verdict on one case of a check tool's table, shared by the tool tests:
#   judgeCase REFUSE RC OUTPUT NEEDLE WHAT
# REFUSE 1: the tool must end with 1 and its output hold NEEDLE; 0: it must
# end with 0. Counts into passed and failed and prints a failure with WHAT.
judgeCase() {
  local refuse="$1" rc="$2" output="$3" needle="$4" what="$5"
  if [ "$refuse" = 1 ]; then
    if [ "$rc" -ne 1 ] || ! grep -qF -- "$needle" <<<"$output"; then
      echo "FAIL $what must be refused naming $needle (rc $rc):"
      printf '    %s\n' "$output"
      failed=$((failed + 1))
      return
    fi
  elif [ "$rc" -ne 0 ]; then
    echo "FAIL $what must be accepted (rc $rc):"
    printf '    %s\n' "$output"
    failed=$((failed + 1))
    return
  fi
  passed=$((passed + 1))
}
