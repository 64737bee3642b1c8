#!/usr/bin/env bash
# Dowel pins and drilling depths together, with the German library: the
# program starts on the dowel-pin window with the 5 mm pin and its shortest
# length; a factor of 0 is refused; "D/L Stiftlänge" picks and marks the
# 14 mm pin, "Berechnen" writes the report; "Ermitteln" opens the
# drilling-depth window locked in the reaming mode for that pin (no depth
# field, no other mode); a chamfer of 0 is refused there, with 1 mm it finds
# the extra drilling depth 2.97 mm and writes its report; "Zurück" brings the
# dowel-pin window back with the pin, the marked length and the four bore
# depths filled in; its report then lists them, and "Bericht öffnen" shows it
# in Notepad.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
e2e_expect_file "$E2E_SETUP/Lurventiko_Tools_de_de.DLL"
e2e_default_options # safety value 1 mm
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 49
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 127

stft_title='Verstiftungen'
btb_title='Bohr-, Reib- und Gewindetiefen'
e2e_start
stft=$(e2e_first_window "$stft_title")
e2e expect-no-msgbox 300

# shown WIN ID: "visible" or "hidden" as the dump lists the control.
shown() {
  e2e dump "$1" | tr -d '\r' | awk -v id="id=$2" '$2 == id {print $4; exit}'
}
# report_lines FOLDER: the newest report of the folder, one line a line.
report_lines() {
  local report
  report=$(ls -t "$E2E_DATA/$1/$1 Report_"*.txt | head -n 1)
  [ -n "$report" ] || e2e_fail "no report in the $1 folder"
  iconv -f CP1252 -t UTF-8 "$report" | tr -d '\n' | tr '\r' '\n' >"$E2E_DIR/report.txt"
}

# The first opening: the 5 mm pin, its shortest length, the labels of the
# library; the bore depths wait for the drilling-depth window.
e2e_script <<SCRIPT
expect-text $stft 46478 "Durchmesser Zylinderstift mm"
expect-text $stft 46498 "Ermitteln"
expect-text $stft 46479 " 5.000"
expect-text $stft 46504 " 5.000"
expect-text $stft 46486 " 7.500"
expect-text $stft 46487 "-2.500"
expect-text $stft 46500 ""
SCRIPT

# A factor of 0 is refused; nothing is written.
e2e_script <<SCRIPT
set-text $stft 46483 "0"
click $stft 46489
expect-msgbox 5000 "Fehler" "Der Tiefenfaktor der 1. Bohrung darf nicht 0 sein."
answer-msgbox 1
expect-text $stft 46487 "-2.500"
set-text $stft 46483 "1,5"
SCRIPT
[ -z "$(ls "$E2E_DATA/STFT" 2>/dev/null)" ] || e2e_fail "a report with the factor 0"

# The standard length for f = 1.5: 2 f d = 15, the 14 mm pin, marked.
e2e_script <<SCRIPT
click $stft 46499
expect-text $stft 46504 "14.000 D/L Opt."
expect-text $stft 46487 " 6.500"
click $stft 46489
SCRIPT
e2e expect-no-msgbox 300
report_lines STFT
e2e_expect_line "Verstiftungen"
e2e_expect_line "$(e2e_value_line 'Länge Zylinderstift mm' 14.00)"
e2e_expect_line "$(e2e_value_line 'Stifttiefe Werkstück 2 mm' 6.50)"
e2e_screenshot stft_german

# "Ermitteln": the drilling-depth window for the 5 mm pin, locked.
e2e click "$stft" 46498
e2e expect-count '#32770' "$stft_title" 0 10000
btb=$(e2e wait-visible '#32770' "$btb_title" 10000)
e2e settle "$btb" 500 10000
e2e_script <<SCRIPT
expect-text $btb 46307 " 5.0000"
expect-text $btb 46337 "Fasenhöhe der Reibahle mm"
expect-text $btb 46312 "-0.100"
expect-text $btb 46315 "4.90"
expect-text $btb 46345 "Zurück"
SCRIPT
e2e_expect_eq "$(shown "$btb" 46309)" hidden "depth field when locked"
e2e_expect_eq "$(shown "$btb" 46300)" hidden "drilling mode when locked"
e2e_expect_eq "$(shown "$btb" 46302)" hidden "thread mode when locked"
e2e_expect_eq "$(shown "$btb" 46345)" visible "Zurück"
e2e_expect_eq "$(shown "$btb" 46312)" visible "undersize box"
# A typed chamfer of 0 is refused; 1 mm gives the depths below the pin.
e2e_script <<SCRIPT
click $btb 46336
expect-msgbox 5000 "Fehler" "Die Fasenhöhe (der Anschnitt) der Reibahle darf nicht 0 sein."
answer-msgbox 1
set-text $btb 46333 "1"
click $btb 46336
expect-text $btb 46329 "  1.00"
expect-text $btb 46327 "  2.97"
SCRIPT
e2e expect-no-msgbox 300
report_lines BTB
e2e_expect_line "Bohr-, Reib- und Gewindetiefen"
e2e_expect_line "Reiben"
e2e_expect_line "$(e2e_value_line 'Durchmesser der Reibahle mm' 5.00)"
e2e_expect_line "$(e2e_value_line 'Bohrer zum Vorbohren mm' 4.90)"
e2e_expect_line "$(e2e_value_line 'Bohrtiefe mm' 2.97)"
e2e_expect_line "$(e2e_value_line 'Reibtiefe mm' 1.00)"
e2e_screenshot btb_german

# "Zurück": the dowel-pin window with the pin, the marked length and the
# depths; safety value 1 mm on workpiece 1.
e2e click "$btb" 46345
e2e expect-count '#32770' "$btb_title" 0 10000
stft=$(e2e wait-visible '#32770' "$stft_title" 10000)
e2e settle "$stft" 500 10000
e2e_script <<SCRIPT
expect-text $stft 46479 " 5.000"
expect-text $stft 46504 "14.000 D/L Opt."
expect-text $stft 46496 " 2.972"
expect-text $stft 46500 "11.972"
expect-text $stft 46502 " 9.972"
expect-text $stft 46509 "10.000"
expect-text $stft 46511 " 8.000"
click $stft 46489
SCRIPT
e2e expect-no-msgbox 300
reports=("$E2E_DATA"/STFT/STFT\ Report_*.txt)
[ "${#reports[@]}" -ge 2 ] || e2e_fail "no second dowel-pin report"
report_lines STFT
e2e_expect_line "$(e2e_value_line 'Zusätzliche Bohrtiefe für die Reibahle mm' 2.97)"
e2e_expect_line "$(e2e_value_line 'Bohrtiefe Werkstück 1 mm' 11.97)"
e2e_expect_line "$(e2e_value_line 'Bohrtiefe Werkstück 2 mm' 9.97)"
e2e_expect_line "$(e2e_value_line 'Reibtiefe Werkstück 1 mm' 10.00)"
e2e_expect_line "$(e2e_value_line 'Reibtiefe Werkstück 2 mm' 8.00)"
e2e_screenshot stft_german_back

# "Bericht öffnen" writes the report of the results as they stand and shows it.
e2e click "$stft" 46493
notepad=$(e2e wait-visible Notepad '*' 15000)
e2e close "$notepad"
reports=("$E2E_DATA"/STFT/STFT\ Report_*.txt)
[ "${#reports[@]}" -ge 3 ] || e2e_fail "no report written for Notepad"

e2e_script <<SCRIPT
click $stft 46495
expect-msgbox 5000 "Frage" "Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e_pass
