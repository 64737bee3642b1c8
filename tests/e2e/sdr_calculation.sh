#!/usr/bin/env bash
# Cutting data from start to end, with the built-in German texts (no language
# library installed, German chosen) on Windows 10: the program starts on the
# cutting-data window; diameter 20 mm, cutting speed 24 m/min and feed per
# revolution 0.1 mm give 381 rpm, the step 400 rpm of the default machine and
# the feeds in "%6.3f"; the report lands in the SDR folder in the ANSI code
# page with carriage returns, and "*Report öffnen" shows it in Notepad; the
# inputs come back after the window was left for the coolant window;
# "*Autom.öffnen" reaches the options file; "*Beenden" asks before the
# program ends and the start-up values are saved, the start page 9999999 as
# 120.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_windows10
e2e_install 2
rm -f "$E2E_SETUP"/Lurventiko_Tools_*.DLL
# The installation's default settings (machine 0 with speed steps 40 to 2000
# rpm, two dwell revolutions) as the first start leaves them.
e2e_default_options
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 49

title='*Schnittdaten Calculator'
e2e_start
e2e_dismiss_missing_languages
sdr=$(e2e_first_window "$title" --dismiss)

# Defaults of a first opening: speed-only mode with the zeros in the feed,
# plunge and rotary fields, the machine's dwell revolutions.
e2e_script <<SCRIPT
expect-text $sdr 45605 "20.0"
expect-text $sdr 45603 "24"
expect-text $sdr 45627 "50"
expect-text $sdr 45656 " 2.0"
expect-text $sdr 45613 "        0"
expect-text $sdr 45665 "        0"
SCRIPT

# Feed per revolution with a decimal comma; a letter is removed from the field
# at once; choosing the basis alone calculates nothing.
e2e_script <<SCRIPT
set-text $sdr 45605 "20"
set-text $sdr 45603 "24"
click $sdr 45641
set-text $sdr 45611 "0,1"
expect-text $sdr 45611 "0,1"
set-text $sdr 45627 "50x"
expect-text $sdr 45627 "50"
expect-text $sdr 45629 ""
click $sdr 45631
expect-text $sdr 45629 "381"
expect-text $sdr 45630 "400"
expect-text $sdr 45613 "38.100"
expect-text $sdr 45615 "19.050"
expect-text $sdr 45633 "40.000"
expect-text $sdr 45635 "20.000"
expect-text $sdr 45639 "25.133"
expect-text $sdr 45658 "314"
expect-text $sdr 45660 "300"
expect-text $sdr 45667 " 0.000"
expect-text $sdr 45665 " 0.000"
SCRIPT

# One report, named after the second it was written (German stamp).
reports=("$E2E_DATA"/SDR/SDR\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 1 "number of reports"
report=${reports[0]}
[[ $(basename "$report") =~ ^SDR\ Report_[0-9]{2}_[0-9]{2}_[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{2}\.txt$ ]] ||
  e2e_fail "report name $(basename "$report")"
# ANSI code page; lines end with a carriage return alone.
[ "$(tr -cd '\n' <"$report" | wc -c)" -eq 0 ] || e2e_fail "the report has line feeds"
iconv -f CP1252 -t UTF-8 "$report" | tr '\r' '\n' >"$E2E_DIR/report.txt"
e2e_expect_line "*Schnittdaten Berechnung"
e2e_expect_line "$(printf '%069d' 0 | tr 0 -)"
e2e_expect_line "*Eingaben"
e2e_expect_line "*Ergebnisse"
e2e_expect_line "*Vorschub pro Umdrehung"
e2e_expect_line "$(e2e_value_line '*Durchmesser D' 20.000)"
e2e_expect_line "$(e2e_value_line '*Vorschub pro Umdrehung fn' ' 0.100')"
e2e_expect_line "$(e2e_value_line '*Drehzahl theoretisch' 381)"
e2e_expect_line "$(e2e_value_line '*Vorschubsgeschwindigkeit vf theoretisch' 38.100)"
e2e_expect_line "$(e2e_value_line '*Drehzahlstufe' 400)"
e2e_expect_line "$(e2e_value_line '*Verweilzeit korrigiert' 300)"
e2e_expect_line "$(printf '%044d' 0 | tr 0 -)"
e2e_expect_line "$(e2e_value_line '*Umdrehungen während Verweilzeit' ' 2.000')"
date_line=$(sed -n 2p "$E2E_DIR/report.txt")
[[ $date_line =~ ^[0-9]{2}\.[0-9]{2}\.[0-9]{4}_[0-9]{2}:[0-9]{2}$ ]] || e2e_fail "date line: $date_line"

# "*Report öffnen" writes the report anew and shows it in Notepad.
e2e command "$sdr" 45646
notepad=$(e2e wait-visible Notepad '*' 15000)
e2e close "$notepad"
reports=("$E2E_DATA"/SDR/SDR\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 2 "number of reports after opening the report"

# One step higher calculates at once; "*Berechnen" goes back to the nearest.
e2e_script <<SCRIPT
click $sdr 45653
expect-text $sdr 45630 "500"
expect-text $sdr 45639 "31.000"
click $sdr 45631
expect-text $sdr 45630 "400"
SCRIPT

# Away to the coolant window and back through its "*Menü" (command 190): the
# inputs and the results are there again.
e2e command "$sdr" 153
e2e wait-gone "$sdr" 10000
e2e_expect_eq "$(e2e count-windows '#32770' "$title")" 0 "cutting-data windows after switching"
ksm=$(e2e wait-visible '#32770' '*Kühlschmiermittel Berechnung' 10000)
e2e settle "$ksm" 300 10000
e2e command "$ksm" 190
e2e wait-gone "$ksm" 10000
sdr=$(e2e wait-visible '#32770' "$title" 10000)
e2e_script <<SCRIPT
expect-text $sdr 45605 "20.000"
expect-text $sdr 45603 "24.000"
expect-text $sdr 45611 " 0.100"
expect-text $sdr 45627 "50"
expect-text $sdr 45629 "381"
expect-text $sdr 45613 "38.100"
SCRIPT

# "*Autom.öffnen" is kept in the settings, which are written at once.
e2e command "$sdr" 45647
e2e settle "$sdr" 300 5000
options_tool=$E2E_BUILD/native-tools/lvt-options
[ -x "$options_tool" ] || e2e_fail "no $options_tool: build the Windows targets first"
"$options_tool" dump "$E2E_DATA/Options.lvt" | grep -qx 'OpenReportsAutomatically = 1' ||
  e2e_fail "the auto-open flag did not reach the options file"

# "*Beenden": No keeps the program, Yes ends it and saves the start-up values.
e2e_script <<SCRIPT
click $sdr 45632
expect-msgbox 5000 "*Frage" "*Lurventiko Tools beenden?"
answer-msgbox 7
settle $sdr 300 5000
click $sdr 45632
expect-msgbox 5000 "*Frage" "*Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e expect-reg "$E2E_STARTUP_KEY" StartupPage REG_DWORD 120
e2e expect-reg "$E2E_STARTUP_KEY" Language REG_DWORD 49

# The start page 9999999 stands for the cutting-data window, and the exit
# stores 120 in its place.
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 9999999
e2e_start
e2e_dismiss_missing_languages
sdr=$(e2e wait-visible '#32770' "$title" 20000)
e2e_script <<SCRIPT
click $sdr 45632
expect-msgbox 5000 "*Frage" "*Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e expect-reg "$E2E_STARTUP_KEY" StartupPage REG_DWORD 120
e2e_pass
