#!/usr/bin/env bash
# Cut to length from start to end with the built-in German texts (no language
# library installed, German chosen): the program starts on the cut-to-length
# window in the lathe layout; without a target length the stop box says so
# and nothing is written; parting off at B 0 with a 3 mm tool and A 50 gives
# -53.000; milling from the left shows the milling fields, warns twice about
# a missing stock length and still gives the results; with C 60 and U 0.5 the
# report lists the roughing and the finishing coordinate and the infeed;
# "*Bericht" shows the report in Notepad; the inputs, the mode and face B come
# back after a visit to the eccentric-turning window.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
rm -f "$E2E_SETUP"/Lurventiko_Tools_*.DLL
e2e_default_options
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 49
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 140

title='*Material Genau-ablängen / abstechen'
e2e_start
e2e_dismiss_missing_languages
gal=$(e2e_first_window "$title")

# shown ID: "visible" or "hidden" as the dump lists the control.
shown() {
  e2e dump "$gal" | tr -d '\r' | awk -v id="id=$1" '$2 == id {print $4; exit}'
}

# The lathe layout of a first opening.
e2e_script <<SCRIPT
expect-text $gal 46956 "*Abstechen auf der Drehmaschine"
expect-text $gal 46970 "*Werkzeugbreite"
SCRIPT
e2e_expect_eq "$(shown 46965)" hidden "stock field on the lathe"
e2e_expect_eq "$(shown 46981)" hidden "infeed field on the lathe"
e2e_expect_eq "$(shown 46976)" hidden "face B on the lathe"
e2e_screenshot gal_lathe

# No target length: the stop box, no result, no report.
e2e_script <<SCRIPT
set-text $gal 46971 "3"
click $gal 46972
expect-msgbox 5000 "*Fehler" "*Soll-Laenge darf nicht 0 sein."
answer-msgbox 1
expect-text $gal 46967 ""
SCRIPT
[ -z "$(ls "$E2E_DATA/GAL" 2>/dev/null)" ] || e2e_fail "a report without a target length"

e2e_script <<SCRIPT
set-text $gal 46963 "50"
set-text $gal 46969 "0"
click $gal 46972
expect-text $gal 46967 "-53.000"
SCRIPT

# Milling from the left: the combo box selection shows the milling fields.
combo=$(e2e dump "$gal" | tr -d '\r' | awk '$2 == "id=46956" {print $1; exit}')
[ -n "$combo" ] || e2e_fail "no mode combo box in the dump"
e2e send-message "$combo" 0x14E 1 0 >/dev/null
e2e command "$gal" 46956 1
e2e_script <<SCRIPT
expect-text $gal 46956 "*Ablängen auf der Fräsmaschine Startpunkt links"
expect-text $gal 46970 "*Werkzeugdurchmesser"
SCRIPT
e2e_expect_eq "$(shown 46965)" visible "stock field when milling"
e2e_expect_eq "$(shown 46981)" visible "infeed field when milling"

# Without a stock length both stock messages come, then the results.
e2e_script <<SCRIPT
set-text $gal 46969 "10"
set-text $gal 46971 "10"
set-text $gal 46963 "40"
set-text $gal 46983 "0,5"
click $gal 46972
expect-msgbox 5000 "*Fehler" "*Die Rohteil-Laenge muß größer als die Soll - Laenge sein."
answer-msgbox 1
expect-msgbox 5000 "*Fehler" "*Die Rohteil-Laenge darf nicht 0 sein."
answer-msgbox 1
expect-text $gal 46967 "60.000"
expect-text $gal 46981 "-40.000"
set-text $gal 46965 "60"
click $gal 46972
expect-text $gal 46967 "60.000"
expect-text $gal 46981 "20.000"
SCRIPT
e2e expect-no-msgbox 300
e2e_screenshot gal_milling

# The newest report: the milling cut with its allowance.
report=$(ls -t "$E2E_DATA"/GAL/GAL\ Report_*.txt | head -n 1)
[ -n "$report" ] || e2e_fail "no report in the GAL folder"
iconv -f CP1252 -t UTF-8 "$report" | tr -d '\n' | tr '\r' '\n' >"$E2E_DIR/report.txt"
e2e_expect_line "*Material ablängen / abstechen"
e2e_expect_line "*Ablängen auf der Fräsmaschine Startpunkt links"
e2e_expect_line "*Seite B: Rohfläche, muß noch gefräst werden"
e2e_expect_line "$(e2e_value_line '*Soll-Länge A' 40.000)"
e2e_expect_line "$(e2e_value_line '*Rohteil-Länge C' 60.000)"
e2e_expect_line "$(e2e_value_line '*Achs-Koordinate von Startpunkt B' 10.000)"
e2e_expect_line "$(e2e_value_line '*Schlicht-Untermaß' ' 0.500')"
e2e_expect_line "$(e2e_value_line '*Werkzeugdurchmesser' 10.000)"
e2e_expect_line "$(e2e_value_line '*Schrupp-Koordinate' 60.500)"
e2e_expect_line "$(e2e_value_line '*Abläng-Koordinate Schlichten' 60.000)"
e2e_expect_line "$(e2e_value_line '*Zustellung' 20.000)"
e2e_expect_line "*Koordinaten vor dem Bearbeiten prüfen!"
[ "$(tail -c 69 "$report")" == "$(printf '%069d' 0 | tr 0 -)" ] ||
  e2e_fail "the report does not end with the dash line"

# "*Bericht" writes the report of the last calculation and shows it.
e2e click "$gal" 46973
notepad=$(e2e wait-visible Notepad '*' 15000)
e2e close "$notepad"

# Face B usable, then to the eccentric-turning window and back.
e2e_script <<SCRIPT
click $gal 46977
click $gal 46972
expect-text $gal 46967 "55.000"
SCRIPT
e2e command "$gal" 596
e2e expect-count '#32770' "$title" 0 10000
amdws=$(e2e wait-visible '#32770' '*Außer Mitte Drehen' 10000)
e2e command "$amdws" 354
gal=$(e2e wait-visible '#32770' "$title" 10000)
e2e_script <<SCRIPT
expect-text $gal 46956 "*Ablängen auf der Fräsmaschine Startpunkt links"
expect-text $gal 46963 "40.000"
expect-text $gal 46965 "60.000"
expect-text $gal 46969 "10.000"
expect-text $gal 46971 "10.000"
expect-text $gal 46983 " 0.500"
SCRIPT
e2e_script <<SCRIPT
click $gal 46972
expect-text $gal 46967 "55.000"
click $gal 46975
expect-msgbox 5000 "*Frage" "*Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e_pass
