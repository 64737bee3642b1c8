#!/usr/bin/env bash
# In English: an options file one byte short cannot be read ("Readfile1");
# the program runs on the empty record. The next save (a check box on the
# general page, then Apply) first keeps the damaged file, byte for byte, as
# "Options.lvt.unreadable-<date>_<time>" beside it and says where; only then
# is a new options file written.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
opts_prepare 44
truncate -s -1 "$E2E_DATA/Options.lvt"
cp "$E2E_DATA/Options.lvt" "$E2E_DIR/damaged.lvt"

e2e_start
e2e expect-msgbox 20000 'Program Error_NVZR' 'Readfile1'
e2e answer-msgbox 1
opts_sdr_window 'Cutting data'
opts_open "$sdr" "$OPTIONS_TITLE_EN"
opts_page "$sheet" 0
e2e click "$page" 46199
e2e settle "$sheet" 300 5000
e2e click "$sheet" "$ID_APPLY"

out=$(e2e wait-msgbox 10000 | tr -d '\r')
msgbox=${out%%$'\n'*}
rest=${out#*$'\n'}
caption=${rest%%$'\n'*}
text=${rest#*$'\n'}
e2e_expect_eq "$caption" 'Program Error_NVZR' "caption of the message"
kept_win=${text#*$'\n'}
e2e_expect_eq "${text%%$'\n'*}" 'The options file could not be read. It is kept unchanged as:' \
  "first line of the message"
case "$kept_win" in
  'C:\ProgramData\Nevrakon\Lurventiko Tools\Options.lvt.unreadable-'*) ;;
  *) e2e_fail "the message names no copy beside the file: $kept_win" ;;
esac
opts_answer 1
e2e settle "$sheet" 500 10000

kept=("$E2E_DATA"/Options.lvt.unreadable-*)
[ "${#kept[@]}" -eq 1 ] && [ -f "${kept[0]}" ] || e2e_fail "no single kept copy: ${kept[*]}"
e2e_expect_eq "$(basename "${kept[0]}")" "${kept_win##*\\}" "name of the kept copy"
cmp -s "${kept[0]}" "$E2E_DIR/damaged.lvt" || e2e_fail "the kept copy differs from the damaged file"
e2e_expect_eq "$(stat -c %s "$E2E_DATA/Options.lvt")" 9675112 "size of the new options file"
opts_dump | grep -qx 'OpenReportsAutomatically = 1' ||
  e2e_fail "the new options file does not hold the changed setting"
e2e_pass
