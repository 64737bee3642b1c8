#!/usr/bin/env bash
# A second start while the program runs: the newcomer ends by itself without
# a message of its own, and the first instance stays as it was.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 1

e2e_start
first_pid=$E2E_APP_PID
first=$(e2e wait-window LURVENTIKOTOOLS Lurventiko_Tools 15000)
e2e settle "$first" 1000 30000 --dismiss

e2e_start
second_pid=$E2E_APP_PID
# Only the options file may speak up (when there is none yet); the single-
# instance rule itself shows nothing.
end=$((SECONDS + 30))
while kill -0 "$second_pid" 2>/dev/null; do
  [ $SECONDS -lt $end ] || e2e_fail "the second instance still runs after 30 s"
  e2e dismiss-msgboxes 'Program Error_NVZR' >/dev/null
  sleep 0.2
done
e2e_wait_exit "$second_pid" 1

kill -0 "$first_pid" 2>/dev/null || e2e_fail "the first instance has ended"
e2e_expect_eq "$(e2e count-windows LURVENTIKOTOOLS)" 1 "main windows"
e2e_expect_eq "$(e2e window-exists LURVENTIKOTOOLS/Lurventiko_Tools)" "$first" "main window"
e2e settle "$first" 500 10000
e2e_pass
