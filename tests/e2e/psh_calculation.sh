#!/usr/bin/env bash
# Parallel blocks from start to end, in German: the program starts on the
# parallel-blocks window of a machine with 40 mm jaws, a safety value of 1 mm
# and the parallels 10, 12, 16, 20, 30 and 35 mm (options file installed
# here). A workpiece 24 mm high with a side machining of 14 mm and a tool
# overhang of 1 mm needs 32 mm: "*Calc PSHeight" recommends 35 mm and writes
# the report; 18 mm of side machining need 36 mm, which no block has but
# 16 + 20 make: the message says so, the pair entry is added to the list and
# selected, and the report names 36 mm; 20 mm need 38 mm, which nothing
# makes: "-" and the marker entry. "*Bericht" opens the report in Notepad.
# Away to another window and back, the inputs and results are there again.
# After a restart in English the message and the pair entry read in English.
# Pictures of a normal, a pair and a warning case in both languages.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2

options_tool=$E2E_BUILD/native-tools/lvt-options
[ -x "$options_tool" ] || e2e_fail "no $options_tool: build the Windows targets first"
# The installation's defaults with another list of parallels on machine 0.
{
  "$options_tool" dump "$E2E_BUILD/Options.lvt" | grep -v -e '^ParallelBlocks' -e '^ViceJawHeight' \
    -e '^SafetyValue'
  cat <<'EOF'
[General]
SafetyValue = 1
[Machine 0]
ViceJawHeight = 40
ParallelBlocks[0].Text = "Ohne Parallelstücke"
ParallelBlocks[1].Height = 10
ParallelBlocks[1].Height2 = 8
ParallelBlocks[2].Height = 12
ParallelBlocks[2].Height2 = 6
ParallelBlocks[3].Height = 16
ParallelBlocks[3].Height2 = 8
ParallelBlocks[4].Height = 20
ParallelBlocks[4].Height2 = 8
ParallelBlocks[5].Height = 30
ParallelBlocks[5].Height2 = 10
ParallelBlocks[6].Height = 35
ParallelBlocks[6].Height2 = 10
EOF
} >"$E2E_DIR/options.txt"
mkdir -p "$E2E_DATA"
"$options_tool" build "$E2E_DIR/options.txt" "$E2E_DATA/Options.lvt" >/dev/null ||
  e2e_fail "cannot build the options file"
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 49
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 131

LIST=54512
# Waits for a message box, checks its caption $1 and its text $2 (which may
# span lines) and answers it with OK. The program's foreground thread taps the
# Alt key within a second of every message box; a tap that lands on the box
# or on the window leaves it in keyboard menu mode, which a real click would
# end but a posted one does not: so menu mode is ended (WM_CANCELMODE) on the
# box before the answer and on the window after the tap.
WM_CANCELMODE=31
expect_box() {
  local out rest box caption text
  out=$(e2e wait-msgbox 5000 | tr -d '\r')
  box=${out%%$'\n'*}
  rest=${out#*$'\n'}
  caption=${rest%%$'\n'*}
  text=${rest#*$'\n'}
  e2e_expect_eq "$caption" "$1" "message box caption"
  e2e_expect_eq "$text" "$2" "message box text"
  e2e post-message "$box" $WM_CANCELMODE 0 0 >/dev/null 2>&1 || true
  e2e answer-msgbox 1 "$box"
  sleep 1.4
  e2e post-message "$psh" $WM_CANCELMODE 0 0
}
PAIR_TEXT='Die benötigte Parallelunterlage ist nicht vorhanden,
die erforderliche Höhe lässt sich aber aus zwei der verfügbaren Parallelunterlagen zusammensetzen.'
MISSING='Parallelunterlage nicht vorhanden'
e2e_start
psh=$(e2e_first_window 'Parallelunterlagen ermitteln')

# Defaults of a first opening and the machine's list with the first block.
e2e_script <<SCRIPT
expect-text $psh 46409 "24.00"
expect-text $psh 46413 "14.00"
expect-text $psh 46419 " 1.00"
expect-text $psh 46407 "18.00"
expect-text $psh 46411 "40.00"
expect-text $psh 46408 "Höhe Werkstück mm"
expect-text $psh 46417 "Parallelunterlage ermitteln"
SCRIPT
list=$(e2e list-items "$psh" $LIST | tr -d '\r')
expected_list=$'Ohne Parallelunterlagen
Höhe 10.00x8.00 Tiefe \t[selected]
Höhe 12.00x6.00 Tiefe 
Höhe 16.00x8.00 Tiefe 
Höhe 20.00x8.00 Tiefe 
Höhe 30.00x10.00 Tiefe 
Höhe 35.00x10.00 Tiefe '
e2e_expect_eq "$list" "$expected_list" "list of a first opening"

# A single block: 24 - 14 - 1 = 9 mm of the workpiece stay above the tool's
# lowest point; 40 - 9 + 1 = 32 mm; the nearest block, 30, is too low, so 35.
e2e_script <<SCRIPT
set-text $psh 46407 "40"
click $psh 46417
expect-text $psh 46415 "35.00"
expect-text $psh 46431 "32.00"
expect-text $psh 46423 "19.00"
expect-text $psh 46421 " 5.00"
expect-text $psh 46427 "20.83"
expect-text $psh 46425 " 4.00"
expect-no-msgbox 500
SCRIPT
selected=$(e2e list-items "$psh" $LIST | tr -d '\r' | grep -F $'\t[selected]')
e2e_expect_eq "$selected" $'Höhe 35.00x10.00 Tiefe \t[selected]' "selection after 32 mm"
e2e_screenshot normal-de
reports=("$E2E_DATA"/PSH/PSH\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 1 "number of reports"

# A pair: 40 - 5 + 1 = 36 mm; no block is that high, 16 + 20 are.
e2e_script <<SCRIPT
set-text $psh 46413 "18"
click $psh 46417
SCRIPT
expect_box "$MISSING" "$PAIR_TEXT"
e2e_script <<SCRIPT
expect-text $psh 46415 "36.00"
expect-text $psh 46431 "36.00"
expect-text $psh 46423 "20.00"
expect-text $psh 46421 " 4.00"
expect-text $psh 46427 "16.67"
expect-text $psh 46425 " 1.00"
SCRIPT
list=$(e2e list-items "$psh" $LIST | tr -d '\r')
e2e_expect_eq "$(tail -n 1 <<<"$list")" $'Kombiniert: 16.00 und 20.00\t[selected]' "pair entry"
e2e_expect_eq "$(wc -l <<<"$list")" 8 "entries with the pair"
e2e settle "$psh" 300 5000
e2e_screenshot pair-de

# The report of the pair, in the ANSI code page.
first=${reports[0]}
reports=("$E2E_DATA"/PSH/PSH\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 2 "number of reports after the pair"
report=${reports[0]}
[ "$report" != "$first" ] || report=${reports[1]}
iconv -f CP1252 -t UTF-8 "$report" | tr -d '\r' >"$E2E_DIR/report.txt"
e2e_expect_line "Parallelunterlagen ermitteln"
e2e_expect_line "Erforderliche Mindesthöhe der Parallelunterlage"
e2e_expect_line "$(printf '%069d' 0 | tr 0 -)"
e2e_expect_line "$(e2e_value_line 'Höhe Werkstück mm' 24.00)"
e2e_expect_line "$(e2e_value_line 'Seitliche Bearbeitungstiefe mm' 18.00)"
e2e_expect_line "$(e2e_value_line 'Empfohlene Parallelunterlage mm' 36.00)"
e2e_expect_line "$(e2e_value_line 'Erforderliche Mindesthöhe der Parallelunterlage mm' 36.00)"
e2e_expect_line "$(e2e_value_line 'Eingespannter Anteil %' 16.67)"
e2e_expect_line "$(e2e_value_line 'Freiraum zu den Backen mm' 1.00)"

# Nothing makes 38 mm: the message names the height, no block is shown.
e2e_script <<SCRIPT
set-text $psh 46413 "20"
click $psh 46417
SCRIPT
expect_box "$MISSING" "Benötigt wird eine Parallelunterlage von mindestens 38.00 (eingestellte Längeneinheit),
aber keine der verfügbaren Parallelunterlagen ist so hoch."
e2e_script <<SCRIPT
expect-text $psh 46415 "-"
expect-text $psh 46431 "38.00"
expect-text $psh 46423 "Fehler"
expect-text $psh 46425 "Fehler"
SCRIPT
list=$(e2e list-items "$psh" $LIST | tr -d '\r')
e2e_expect_eq "$(tail -n 1 <<<"$list")" $'Parallelunterlage nicht vorhanden\t[selected]' "marker entry"

# Two 10 mm deep blocks under an 18 mm deep workpiece: the view warns.
e2e_script <<SCRIPT
set-text $psh 46413 "14"
set-text $psh 46407 "18"
click $psh 46417
expect-text $psh 46415 "35.00"
SCRIPT
e2e settle "$psh" 300 5000
e2e_screenshot warning-de

# "*Bericht" writes the report and opens it.
e2e click "$psh" 46428
notepad=$(e2e wait-visible Notepad '*' 15000)
e2e close "$notepad"

reports=("$E2E_DATA"/PSH/PSH\ Report_*.txt)
count=${#reports[@]}

# Away to the cutting-data window and back through the start page message:
# the inputs, the list and the results are there again, calculated anew
# without a report.
e2e command "$psh" 360
e2e wait-gone "$psh" 10000
main=$(e2e window-exists LURVENTIKOTOOLS/Lurventiko_Tools)
e2e send-message "$main" 2377 0 0 >/dev/null
psh=$(e2e wait-visible '#32770' 'Parallelunterlagen ermitteln' 10000)
e2e_script <<SCRIPT
expect-text $psh 46413 "14.00"
expect-text $psh 46407 "18.00"
expect-text $psh 46423 "19.00"
expect-text $psh 46427 "20.83"
SCRIPT
selected=$(e2e list-items "$psh" $LIST | tr -d '\r' | grep -F $'\t[selected]')
e2e_expect_eq "$selected" $'Höhe 35.00x10.00 Tiefe \t[selected]' "selection after switching back"
e2e settle "$psh" 300 5000
reports=("$E2E_DATA"/PSH/PSH\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" "$count" "number of reports after switching back"

# In English, after a restart: the same three cases for the pictures, and the
# pair entry in English.
e2e_script <<SCRIPT >/dev/null
click $psh 46432
expect-msgbox 5000 "Frage" "Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 44
e2e_start
psh=$(e2e_first_window 'Parallel blocks')
e2e_script <<SCRIPT
expect-text $psh 46408 "Workpiece height mm"
expect-text $psh 46417 "Find parallel block"
set-text $psh 46407 "40"
click $psh 46417
expect-text $psh 46415 "35.00"
SCRIPT
e2e settle "$psh" 300 5000
e2e_screenshot normal-en
e2e_script <<SCRIPT
set-text $psh 46413 "18"
click $psh 46417
SCRIPT
expect_box "Parallel block not available" "The parallel block needed is not available,
but two of the available parallel blocks together give the required height."
list=$(e2e list-items "$psh" $LIST | tr -d '\r')
e2e_expect_eq "$(tail -n 1 <<<"$list")" $'Combined: 16.00 and 20.00\t[selected]' "pair entry in English"
e2e settle "$psh" 300 5000
e2e_screenshot pair-en
e2e_script <<SCRIPT
set-text $psh 46413 "14"
set-text $psh 46407 "18"
click $psh 46417
expect-text $psh 46415 "35.00"
SCRIPT
e2e settle "$psh" 300 5000
e2e_screenshot warning-en
e2e_pass
