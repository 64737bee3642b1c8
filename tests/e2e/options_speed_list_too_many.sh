#!/usr/bin/env bash
# In English: 300 spindle speeds pasted into the first machine page are more
# than a machine holds (250). Apply refuses the whole list with its message,
# the page stays open, and the options file is unchanged: no part of the
# list is stored.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
opts_prepare 44
md5sum "$E2E_DATA/Options.lvt" >"$E2E_DIR/options-before.md5"
e2e_start
opts_sdr_window 'Cutting data'
opts_open "$sdr" "$OPTIONS_TITLE_EN"
opts_page "$sheet" 1
speeds=$(seq 1000 1299 | sed 's/$/;/' | tr '\n' ' ')
e2e_script <<SCRIPT
set-text $page 46107 "$speeds"
command $page 46107 $EN_CHANGE
click $sheet $ID_APPLY
SCRIPT
opts_expect_msgbox Error 'Too many spindle speeds: at most 250 steps. Nothing was stored.'
opts_answer 1
e2e settle "$sheet" 300 5000
e2e window-exists "$sheet" >/dev/null || e2e_fail "the sheet closed after the message"
md5sum -c --quiet "$E2E_DIR/options-before.md5" || e2e_fail "the options file changed"
opts_dump | grep -q '^SpindleSpeeds = 40; 50; 63; ' ||
  e2e_fail "the stored speed steps changed"
e2e_pass
