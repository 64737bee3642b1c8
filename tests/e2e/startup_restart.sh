#!/usr/bin/env bash
# A restart (after a change of length unit or language) starts a new instance
# while the old window still exists: the options file written before the
# restart carries RestartRequired, which lets the newcomer pass the
# single-instance rule; the old instance then ends by itself.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 1

tool=$E2E_BUILD/native-tools/lvt-options
[ -x "$tool" ] || e2e_fail "no $tool"
sed 's/^\[General\]$/[General]\nRestartRequired = 1/' \
  "$(dirname "$0")/../../settings/default_options.txt" >"$E2E_DIR/restart.txt"
"$tool" build "$E2E_DIR/restart.txt" "$E2E_SETUP/Options.lvt" >/dev/null ||
  e2e_fail "cannot build the options file"

e2e_start
old_pid=$E2E_APP_PID
old=$(e2e wait-window LURVENTIKOTOOLS Lurventiko_Tools 15000)
e2e settle "$old" 1000 30000 --dismiss

e2e post-message "$old" 4935 0 0 # UM_RESTART
e2e_wait_exit "$old_pid" 20
e2e_expect_eq "$E2E_EXIT_CODE" 0 "exit code of the old instance"

new=$(e2e wait-window LURVENTIKOTOOLS Lurventiko_Tools 15000)
[ "$new" != "$old" ] || e2e_fail "the old main window is still there"
e2e settle "$new" 1000 15000 --dismiss
e2e_expect_eq "$(e2e count-windows LURVENTIKOTOOLS)" 1 "main windows after the restart"
e2e_pass
