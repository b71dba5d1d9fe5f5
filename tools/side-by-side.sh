# Sourced by the fixture checks: runs one check per item side by side and
# reports them in the items' order.
#
# runSideBySide CHECK WORK ITEM... runs "CHECK ITEM WORK/N" for the N-th item,
# CHECK_JOBS at a time (default: one per core); each check writes what is
# shown to WORK/N/report and ok or FAIL to WORK/N/status (an optional
# WORK/N/updated is shown before the report). tallySideBySide WORK ITEM...
# then prints the reports in order and sets passed and failed.

runSideBySide() {
    local check="$1" work="$2" jobs="${CHECK_JOBS:-$(nproc)}" running=0 n=0 item
    shift 2
    for item in "$@"; do
        mkdir -p "$work/$n"
        "$check" "$item" "$work/$n" &
        n=$((n + 1))
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait -n || true
            running=$((running - 1))
        fi
    done
    wait
}

tallySideBySide() {
    local work="$1" n=0 item
    shift
    passed=0
    failed=0
    for item in "$@"; do
        [ -f "$work/$n/updated" ] && cat "$work/$n/updated"
        if [ -f "$work/$n/report" ]; then cat "$work/$n/report"; else echo "FAIL $item: no report"; fi
        if [ "$(cat "$work/$n/status" 2>/dev/null)" = ok ]; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
        fi
        n=$((n + 1))
    done
}
