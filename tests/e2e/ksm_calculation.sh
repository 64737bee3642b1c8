#!/usr/bin/env bash
# Coolant mixing from start to end with the German library: the program starts
# on the coolant window with the installation's default settings (tank
# 600 x 400 mm, factor 1, litres); a new emulsion of 100 l at 5 % gives 95 l
# of water and 5 l of concentrate, and its report lands in the KSM folder as
# "KSS Report_<stamp>.txt"; lowering 100 l from 6 % to 5 % with water gives
# 120 l; a separator selects the mode after it; a target above the actual
# concentration is refused with its message and no report; the fill height
# estimates the actual volume; "*Bericht" and "*Autom.öffnen" show the report
# in Notepad; the inputs come back after the window was left for another one.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
e2e_default_options
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 49
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 122

title='Kühlschmierstoff mischen'
CB_SETCURSEL=334
CB_GETCURSEL=327
CBN_SELCHANGE=1
e2e_start
ksm=$(e2e_first_window "$title")
e2e expect-no-msgbox 300

# Chooses position $1 of the mode list as the user would.
choose_mode() {
  local combo
  combo=$(e2e dump "$ksm" | awk '$2 == "id=45963" { print $1; exit }')
  [ -n "$combo" ] || e2e_fail "no mode list"
  e2e send-message "$combo" "$CB_SETCURSEL" "$1" 0 >/dev/null
  e2e command "$ksm" 45963 "$CBN_SELCHANGE"
  e2e settle "$ksm" 200 5000
}
mode_position() {
  local combo
  combo=$(e2e dump "$ksm" | awk '$2 == "id=45963" { print $1; exit }')
  e2e send-message "$combo" "$CB_GETCURSEL" 0 0 | tr -d '\r'
}
reports() {
  local files=("$E2E_DATA"/KSM/KSS\ Report_*.txt)
  [ -e "${files[0]}" ] || files=()
  echo "${#files[@]}"
}

# A first opening: mode 0, labels with the volume unit, the fields of the
# tank's inner dimensions from the settings, zeros in the results.
e2e_script <<SCRIPT
expect-text $ksm 45918 "Istmenge im Tank [Liter]"
expect-text $ksm 45920 "Sollmenge im Tank [Liter]"
expect-text $ksm 45942 "600.00"
expect-text $ksm 45944 "400.00"
expect-text $ksm 45974 "  1.00"
expect-text $ksm 45925 "  0.00"
SCRIPT
e2e_expect_eq "$(mode_position)" 0 "mode at the first opening"

# A new emulsion of 100 l at 5 %; the comma is a decimal point.
e2e_script <<SCRIPT
set-text $ksm 45919 "100"
set-text $ksm 45923 "5,0"
click $ksm 45910
expect-text $ksm 45925 " 95.00"
expect-text $ksm 45927 "  5.00"
expect-text $ksm 45929 "  5.00"
expect-text $ksm 45970 "100.00"
expect-text $ksm 45969 "100.00"
expect-text $ksm 45923 "  5.00"
SCRIPT
e2e_expect_eq "$(reports)" 1 "number of reports"
report=$(ls "$E2E_DATA"/KSM/KSS\ Report_*.txt)
[[ $(basename "$report") =~ ^KSS\ Report_[0-9]{2}_[0-9]{2}_[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{2}\.txt$ ]] ||
  e2e_fail "report name $(basename "$report")"
iconv -f CP1252 -t UTF-8 "$report" | tr '\r' '\n' >"$E2E_DIR/report.txt"
e2e_expect_line "Kühlschmierstoff mischen"
e2e_expect_line "Neue Emulsion ansetzen"
e2e_expect_line "$(printf '%069d' 0 | tr 0 -)"
e2e_expect_line "$(e2e_value_line 'Sollmenge' '100.00')"
e2e_expect_line "$(e2e_value_line 'Sollkonzentration [%]' '  5.00')"
e2e_expect_line "$(e2e_value_line 'Wasser zugeben' ' 95.00')"
e2e_expect_line "$(e2e_value_line 'Konzentrat zugeben' '  5.00')"
e2e_expect_line "$(e2e_value_line 'Mischerstellung [%]' '  5.00')"
e2e_expect_line "$(e2e_value_line 'Nachfüllmenge' '100.00')"
e2e_expect_line "$(e2e_value_line 'Menge danach' '100.00')"
e2e_expect_line "Erst das Wasser vorlegen, dann das Konzentrat langsam einrühren, nie umgekehrt. Die Konzentration nach dem Umwälzen mit dem Refraktometer prüfen."

# Lowering with water: 100 l from 6 % to 5 % become 120 l.
choose_mode 6
e2e_script <<SCRIPT
expect-text $ksm 45969 "  0.00"
set-text $ksm 45917 "100"
set-text $ksm 45921 "6"
set-text $ksm 45923 "5"
click $ksm 45910
expect-text $ksm 45925 " 20.00"
expect-text $ksm 45970 " 20.00"
expect-text $ksm 45969 "120.00"
SCRIPT
e2e_expect_eq "$(reports)" 2 "number of reports"

# The separator before "lower with water" selects that mode.
choose_mode 5
e2e_expect_eq "$(mode_position)" 6 "mode after choosing the separator"

# A target above the actual concentration: the message, cleared results and
# no report.
e2e_script <<SCRIPT
set-text $ksm 45917 "100"
set-text $ksm 45921 "6"
set-text $ksm 45923 "7"
click $ksm 45910
expect-msgbox 5000 "Fehler" "Eingabefehler: Die Sollkonzentration ist nicht kleiner als die Istkonzentration."
answer-msgbox 1
expect-text $ksm 45969 "  0.00"
expect-text $ksm 45925 "  0.00"
SCRIPT
e2e_expect_eq "$(reports)" 2 "number of reports after the refused calculation"

# The tank estimate: 600 x 400 mm filled 100 mm high hold 24 l; without a
# fill height it asks to check the inputs.
choose_mode 2
e2e_script <<SCRIPT
click $ksm 45962
expect-msgbox 5000 "Fehler" "Bitte die Eingabewerte überprüfen."
answer-msgbox 1
set-text $ksm 45946 "100"
click $ksm 45962
expect-text $ksm 45917 " 24.00"
set-text $ksm 45921 "4"
set-text $ksm 45923 "5"
click $ksm 45910
expect-text $ksm 45927 "  0.25"
expect-text $ksm 45969 " 24.25"
SCRIPT
e2e_expect_eq "$(reports)" 3 "number of reports"

# "*Bericht" shows the last report in Notepad.
e2e click "$ksm" 45976
notepad=$(e2e wait-visible Notepad 'KSS Report_' 15000)
e2e close "$notepad"
e2e wait-gone "$notepad" 10000

# To the cutting-data window and back: the inputs and the mode are there
# again.
e2e command "$ksm" 190
e2e wait-gone "$ksm" 10000
sdr=$(e2e wait-visible '#32770' 'Schnittdatenberechnung' 15000)
e2e settle "$sdr" 300 10000
e2e command "$sdr" 153
e2e wait-gone "$sdr" 10000
ksm=$(e2e wait-visible '#32770' "$title" 15000)
e2e settle "$ksm" 300 10000
e2e_expect_eq "$(mode_position)" 2 "mode after coming back"
e2e_script <<SCRIPT
expect-text $ksm 45917 " 24.00"
expect-text $ksm 45921 "  4.00"
expect-text $ksm 45923 "  5.00"
expect-text $ksm 45946 "100.00"
expect-text $ksm 45927 "  0.00"
SCRIPT

# "*Autom.öffnen": the calculation opens its report at once.
e2e click "$ksm" 45977
e2e click "$ksm" 45910
notepad=$(e2e wait-visible Notepad 'KSS Report_' 15000)
e2e close "$notepad"
e2e_expect_eq "$(reports)" 4 "number of reports"

# "*Beenden" asks, Yes ends the program with the coolant window as start page.
e2e_script <<SCRIPT
click $ksm 45980
expect-msgbox 5000 "Frage" "Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e expect-reg "$E2E_STARTUP_KEY" StartupPage REG_DWORD 122
e2e_pass
