#!/usr/bin/env bash
# lvt-e2e: pending (needs the program's start-up and the cutting-data window)
# The start page: code 125 opens no window at start and the program runs
# without a visible window; 9999999 opens the cutting-data window.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_skip "waits for the cutting-data window"

e2e_install 2
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 125
e2e_start
main=$(e2e wait-window LURVENTIKOTOOLS Lurventiko_Tools 15000)
e2e settle "$main" 1000 30000 --dismiss
e2e_expect_eq "$(e2e count-windows '#32770')" 0 "function windows with start page 125"
e2e close "$main"
e2e_wait_exit "$E2E_APP_PID" 10

e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 9999999
e2e_start
e2e wait-visible '#32770' '*Schnittdaten Calculator' 15000
e2e_pass
