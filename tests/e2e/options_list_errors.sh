#!/usr/bin/env bash
# In German (library): lists that cannot be stored keep the page open with
# their message and leave the options file as it was. A parallel block deeper
# than high stops the first machine page with the depth message; a list of
# pairs that are all right is stored sorted, with one height for a square
# block. Seven words in keyword list 4 stop the second machine page with the
# message of code 4; six words are stored. Pictures of the three pages.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
opts_prepare 49
e2e_start
opts_sdr_window 'Schnittdatenberechnung'
opts_open "$sdr" 'Lurventiko Tools 2025 Optionen'
e2e_screenshot page-general-de

# Parallel blocks: one block is deeper than high.
opts_page "$sheet" 1
e2e_screenshot page-machine1-de
machine1=$page
e2e_script <<SCRIPT
set-text $page 46109 "0.0x0.0; 10x8; 10x10; 8x10"
command $page 46109 $EN_CHANGE
click $sheet $ID_APPLY
SCRIPT
opts_expect_msgbox Fehler $'Bitte die Eingabe der Parallelstücke überprüfen.\nBei einem Eintrag ist die Tiefe größer als die Höhe.'
opts_answer 1
e2e settle "$sheet" 300 5000
e2e window-exists "$sheet" >/dev/null || e2e_fail "the sheet closed after the depth message"
opts_page "$sheet" 1
e2e_expect_eq "$page" "$machine1" "page shown after the depth message"
opts_dump >"$E2E_DIR/options-refused.txt"
grep -qx 'ParallelBlocks\[1\].Height = 12' "$E2E_DIR/options-refused.txt" ||
  e2e_fail "the refused list changed the stored parallel blocks"

# Pairs that are all right: sorted by height, the square block with one height.
e2e_script <<SCRIPT
set-text $page 46109 "0.0x0.0; 12x12; 10x8"
command $page 46109 $EN_CHANGE
click $sheet $ID_APPLY
SCRIPT
# No message, and the click has been handled (saved) before the file is read.
e2e settle "$sheet" 500 10000
opts_dump >"$E2E_DIR/options-blocks.txt"
grep '^ParallelBlocks\[[0-9]*\]\.Height' "$E2E_DIR/options-blocks.txt" >"$E2E_DIR/blocks.txt" || true
e2e_expect_eq "$(cat "$E2E_DIR/blocks.txt")" $'ParallelBlocks[1].Height = 10\nParallelBlocks[1].Height2 = 8\nParallelBlocks[2].Height = 12' \
  "stored parallel blocks"

# Keyword list 4 with seven words (six blanks, pairs: at most five).
opts_page "$sheet" 2
e2e_screenshot page-machine2-de
e2e_script <<SCRIPT
set-text $page 46213 "( ) [ ] { } <"
command $page 46213 $EN_CHANGE
click $sheet $ID_APPLY
SCRIPT
opts_expect_msgbox Fehler 'Farbliste 4 enthält zu viele Wörter: höchstens 6 (3 Wortpaare), durch je ein Leerzeichen getrennt.'
opts_answer 1
e2e settle "$sheet" 300 5000
e2e window-exists "$sheet" >/dev/null || e2e_fail "the sheet closed after the keyword message"
opts_dump | grep -qx 'NcColourKeywordLists\[3\] = "( )"' ||
  e2e_fail "the refused keyword list reached the options file"

e2e_script <<SCRIPT
set-text $page 46213 "( ) [ ] { }"
command $page 46213 $EN_CHANGE
click $sheet $ID_OK
SCRIPT
e2e wait-gone "$sheet" 10000
e2e settle "$sdr" 300 10000
opts_dump | grep -qx 'NcColourKeywordLists\[3\] = "( ) \[ \] { }"' ||
  e2e_fail "the keyword list of six words did not reach the options file"
e2e_pass
