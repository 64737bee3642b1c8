#!/usr/bin/env bash
# In English: choosing inch on the general page asks whether to restart. No
# leaves millimetres selected and the options file as it was; Yes closes the
# sheet, the program starts itself anew (although the old window still
# exists: the options file written before the restart carries
# RestartRequired) and the new instance shows the cutting-data window in
# inches.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
opts_prepare 44
e2e_start
old_pid=$E2E_APP_PID
opts_sdr_window 'Cutting data'
e2e expect-text "$sdr" 45606 "Diameter D mm"
old_main=$(e2e window-exists LURVENTIKOTOOLS/Lurventiko_Tools)

question='After changing the unit system the program has to restart, and all values currently entered in the function windows are lost. Continue?'
opts_open "$sdr" "$OPTIONS_TITLE_EN"
opts_page "$sheet" 0
e2e expect-text "$page" 46166 "Millimeter"

opts_choose "$page" 46166 1
opts_expect_msgbox Question "$question"
opts_answer 7
e2e expect-text "$page" 46166 "Millimeter"
e2e settle "$sheet" 300 5000
opts_dump | grep -qx 'LengthUnit = 1' && e2e_fail "No changed the length unit in the options file"
e2e window-exists "$sheet" >/dev/null || e2e_fail "No closed the sheet"

opts_choose "$page" 46166 1
opts_expect_msgbox Question "$question"
opts_answer 6
e2e_wait_exit "$old_pid" 20
e2e_expect_eq "$E2E_EXIT_CODE" 0 "exit code of the old instance"
opts_dump >"$E2E_DIR/options-after.txt"
grep -qx 'LengthUnit = 1' "$E2E_DIR/options-after.txt" || e2e_fail "inch did not reach the options file"

new_main=$(e2e wait-window LURVENTIKOTOOLS Lurventiko_Tools 15000)
[ "$new_main" != "$old_main" ] || e2e_fail "the old main window is still there"
opts_sdr_window 'Cutting data'
e2e expect-text "$sdr" 45606 "Diameter D in"
e2e_expect_eq "$(e2e count-windows LURVENTIKOTOOLS)" 1 "main windows after the restart"
e2e_pass
