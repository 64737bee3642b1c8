#!/usr/bin/env bash
# In English: the cutting-data window has calculated 381 rpm on the default
# speed steps (step 400). "Options" from its "Menu" opens the sheet at the
# window's position; on the first machine page the speed list
# "1400; 2000; 710; 2000" is applied: the options file holds 710, 1400, 2000,
# the field shows the sorted list, and after OK the cutting-data window
# calculates again on the new steps (710). Pictures of the three pages.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
opts_prepare 44
e2e_start
opts_sdr_window 'Cutting data'

e2e_script <<SCRIPT
set-text $sdr 45605 "20"
set-text $sdr 45603 "24"
click $sdr 45631
expect-text $sdr 45629 "381"
expect-text $sdr 45630 "400"
SCRIPT
read -r sdr_left sdr_top _ < <(e2e get-rect "$sdr")

opts_open "$sdr" "$OPTIONS_TITLE_EN"
read -r left top _ < <(e2e get-rect "$sheet")
e2e_expect_eq "$left $top" "$sdr_left $sdr_top" "position of the sheet"
e2e_screenshot page-general-en

opts_page "$sheet" 2
e2e_screenshot page-machine2-en
opts_page "$sheet" 1
e2e_screenshot page-machine1-en
e2e_script <<SCRIPT
expect-text $page 46107 " 40.0;  50.0;  63.0;  80.0; 100.0; 125.0; 160.0; 200.0; 250.0; 315.0; 400.0; 500.0; 630.0; 800.0; 1000.0; 1250.0; 1600.0; 2000.0"
set-text $page 46107 "1400; 2000; 710; 2000"
command $page 46107 $EN_CHANGE
click $sheet $ID_APPLY
expect-text $page 46107 "710.0; 1400.0; 2000.0" 5000
SCRIPT
# No message, and the click has been handled (saved) before the file is read.
e2e settle "$sheet" 300 10000
opts_dump | grep -qx 'SpindleSpeeds = 710; 1400; 2000' ||
  e2e_fail "the options file does not hold the speeds 710, 1400, 2000"

e2e click "$sheet" "$ID_OK"
e2e wait-gone "$sheet" 10000
e2e_script <<SCRIPT
expect-text $sdr 45629 "381" 5000
expect-text $sdr 45630 "710" 5000
SCRIPT
e2e_pass
