#!/usr/bin/env bash
# The start page: code 125 opens no window at start and the program runs
# without a visible window; 9999999 opens the cutting-data window.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
# The installation's default settings, as the first start leaves them.
e2e_default_options
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 125
e2e_start
main=$(e2e wait-window LURVENTIKOTOOLS Lurventiko_Tools 15000)
e2e settle "$main" 1000 30000 --dismiss
e2e_expect_eq "$(e2e count-windows '#32770')" 0 "function windows with start page 125"
e2e close "$main"
e2e_wait_exit "$E2E_APP_PID" 10

e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 9999999
e2e_start
# English is the language of a new start-up key.
e2e wait-visible '#32770' 'Cutting data' 15000
e2e_pass
