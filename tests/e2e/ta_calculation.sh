#!/usr/bin/env bash
# Dividing head from start to end, with the built-in German texts (no language
# library installed, German chosen) on Windows 10: the program starts on the
# dividing-head window with the default machine's crank ratio 40 and its
# standard hole circles; 24 divisions give 1 turn and 26 holes on 39, 127
# divisions find no plate, 10.5 degrees give 1 turn and 3 holes on 18; both
# inputs set is refused with a message; each "*Berechnen" leaves a report in
# the TA folder in the ANSI code page with carriage returns, "*Bericht" and
# "*Autom.öffnen" show it in Notepad; the inputs come back after the window
# was left for the cutting-data window and opened again from its menu.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_windows10
e2e_install 2
rm -f "$E2E_SETUP"/Lurventiko_Tools_*.DLL
# The installation's default settings: machine 0 with k = 40 and the hole
# circles 15 to 49 of the standard plates.
e2e_default_options
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 49
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 123

title='*Teilapparat Berechnungen'
e2e_start
e2e_dismiss_missing_languages
ta=$(e2e_first_window "$title" --dismiss)

# First opening: the profile's crank ratio, nothing else.
e2e_script <<SCRIPT
expect-text $ta 46074 "40"
expect-text $ta 46062 ""
expect-text $ta 46080 ""
expect-text $ta 46064 ""
SCRIPT

# Division mode: 40 / 24 = 1 2/3 turns; the largest plate circle of 3s is 39.
# A letter is removed from the field at once.
e2e_script <<SCRIPT
set-text $ta 46062 "24x"
expect-text $ta 46062 "24"
click $ta 46060
expect-text $ta 46064 "  1"
expect-text $ta 46066 " 26"
expect-text $ta 46068 " 39"
expect-text $ta 46070 "✓"
expect-text $ta 46076 "15.000"
SCRIPT

reports=("$E2E_DATA"/TA/TA\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 1 "number of reports"
report=${reports[0]}
[[ $(basename "$report") =~ ^TA\ Report_[0-9]{2}_[0-9]{2}_[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{2}\.txt$ ]] ||
  e2e_fail "report name $(basename "$report")"
[ "$(tr -cd '\n' <"$report" | wc -c)" -eq 0 ] || e2e_fail "the report has line feeds"
iconv -f CP1252 -t UTF-8 "$report" | tr '\r' '\n' >"$E2E_DIR/report.txt"
e2e_expect_eq "$(sed -n 1p "$E2E_DIR/report.txt")" "*Teilapparat Berechnungen" "report title"
date_line=$(sed -n 3p "$E2E_DIR/report.txt")
[[ $date_line =~ ^[0-9]{2}\.[0-9]{2}\.[0-9]{4}_[0-9]{2}:[0-9]{2}$ ]] || e2e_fail "date line: $date_line"
e2e_expect_line "*Berechnung über die Teilung"
e2e_expect_line "$(printf '%069d' 0 | tr 0 -)"
e2e_expect_line "*Eingaben"
e2e_expect_line "$(e2e_value_line '*Gewünschte Teilung' 24)"
e2e_expect_line "$(e2e_value_line '*Kurbelumdrehungen / 360 Grad' 40)"
e2e_expect_line "*Ergebnisse"
e2e_expect_line "$(e2e_value_line '*Volle Umdrehungen' 1)"
e2e_expect_line "$(e2e_value_line '*Bohrungen' 26)"
e2e_expect_line "$(e2e_value_line '*Auf Lochkreis' 39)"
e2e_expect_line "$(e2e_value_line '*Winkel zw Teilungen' 15.000)"

# No plate fits 127 divisions: "X" and the circle that would be needed.
e2e_script <<SCRIPT
set-text $ta 46062 "127"
click $ta 46060
expect-text $ta 46064 "X"
expect-text $ta 46066 "X"
expect-text $ta 46068 "X"
expect-text $ta 46070 "127"
expect-text $ta 46076 "2.835"
SCRIPT

# Divisions and angle together: refused, the results stay, no report.
e2e_script <<SCRIPT
set-text $ta 46080 "10,5"
click $ta 46060
expect-msgbox 5000 "*Fehler" "*Es kann entweder mit der Teilung oder dem Drehwinkel gerechnet werden. Bitte ein Eingabefeld löschen oder auf 0 setzen."
answer-msgbox 1
settle $ta 300 5000
expect-text $ta 46070 "127"
SCRIPT
reports=("$E2E_DATA"/TA/TA\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 2 "number of reports after the refused calculation"

# Angle mode: 40 * 10.5 / 360 = 7/6 turns, 1 hole per 6 on the circle 18.
e2e_script <<SCRIPT
set-text $ta 46062 "0"
click $ta 46060
expect-text $ta 46064 "  1"
expect-text $ta 46066 "  3"
expect-text $ta 46068 " 18"
expect-text $ta 46070 "✓"
expect-text $ta 46076 "10.500"
SCRIPT

# "*Bericht" writes the report anew and shows it in Notepad; with
# "*Autom.öffnen" every calculation does.
e2e click "$ta" 46077
notepad=$(e2e wait-visible Notepad '*' 15000)
e2e close "$notepad"
e2e wait-gone "$notepad" 10000
reports=("$E2E_DATA"/TA/TA\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 4 "number of reports after \"*Bericht\""
e2e click "$ta" 46078
e2e click "$ta" 46060
notepad=$(e2e wait-visible Notepad '*' 15000)
e2e close "$notepad"
e2e wait-gone "$notepad" 10000

# Away to the cutting-data window and back through its menu: the inputs and
# the auto-open flag are there again.
e2e command "$ta" 210
e2e wait-gone "$ta" 10000
sdr=$(e2e wait-visible '#32770' '*Schnittdaten Calculator' 10000)
e2e settle "$sdr" 300 5000
e2e command "$sdr" 155
e2e wait-gone "$sdr" 10000
ta=$(e2e wait-visible '#32770' "$title" 10000)
e2e_script <<SCRIPT
expect-text $ta 46062 "0"
expect-text $ta 46080 "10.500"
expect-text $ta 46074 "40"
expect-text $ta 46064 ""
SCRIPT
e2e click "$ta" 46060
notepad=$(e2e wait-visible Notepad '*' 15000)
e2e close "$notepad"
e2e_script <<SCRIPT
expect-text $ta 46068 " 18"
click $ta 46059
expect-msgbox 5000 "*Frage" "*Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e expect-reg "$E2E_STARTUP_KEY" StartupPage REG_DWORD 123
e2e_pass
