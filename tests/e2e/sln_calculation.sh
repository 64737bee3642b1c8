#!/usr/bin/env bash
# Sine bar from start to end in English (Language 44, both libraries
# installed) and in inches: the program starts on the sine-bar window, whose
# labels carry the inch unit; length 5 in and 30 degrees give a height of
# 2.500 in, length 4 1/2 in and height 1/2 in an angle of 6.379 degrees; an
# angle above 90 degrees is refused with a message and no report; the menu of
# the height field clears angle and height together; each successful
# "Calculate" leaves a report in inches in the SLN folder, "Report" shows it
# in Notepad; the inputs come back in inches after the window was left for the
# cutting-data window and opened again from its menu.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sdr_language.bash"
e2e_begin "$@"
e2e_windows10
sdr_lang_prepare 44 inch
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 128
e2e_start
sln=$(e2e_first_window 'Sine bar')
e2e expect-no-msgbox 500

sdr_lang_expect_texts "$sln" <<'TEXTS'
-	Sine bar
46256	Length L in
46258	Angle α °
46260	Gauge-block height h in
46262	Calculate
46263	Report
46264	Open automatically
128	Menu
46265	Exit
46257	
46259	
46261	
TEXTS

# Length and angle give the height.
e2e_script <<SCRIPT
set-text $sln 46257 "5"
set-text $sln 46259 "30"
click $sln 46262
expect-text $sln 46261 "2.500"
SCRIPT
reports=("$E2E_DATA"/SLN/SLN\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 1 "number of reports"
report=${reports[0]}
[[ $(basename "$report") =~ ^SLN\ Report_[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{2}_[0-9]{2}_[0-9]{2}\.txt$ ]] ||
  e2e_fail "report name $(basename "$report")"
[ "$(tr -cd '\n' <"$report" | wc -c)" -eq 0 ] || e2e_fail "the report has line feeds"
iconv -f CP1252 -t UTF-8 "$report" | tr '\r' '\n' | sed '/^$/d' >"$E2E_DIR/report.txt"
expected_report() {
  local LC_ALL=C.UTF-8
  printf '%s\n' "Sine bar" "$1" "Calculated: gauge-block height from length and angle" \
    "$(printf '%069d' 0 | tr 0 -)" "Inputs"
  value 'Sine bar length L in' 5.00
  value 'Angle °' 30.00
  echo "Results"
  value 'Gauge-block height h in' 2.50
}
value() {
  local LC_ALL=C.UTF-8 text=$1 pad
  printf -v pad '%*s' $((61 - ${#text})) ''
  printf '%s%s\t: %s\n' "$text" "$pad" "$2"
}
stamp=$(sed -n 2p "$E2E_DIR/report.txt")
[[ $stamp =~ ^[0-9]{4}\.[0-9]{2}\.[0-9]{2}_[0-9]{2}:[0-9]{2}$ ]] || e2e_fail "date line: $stamp"
if ! diff <(expected_report "$stamp") "$E2E_DIR/report.txt" >&2; then
  e2e_fail "the report differs (< expected, > written)"
fi

# Length and height, inch fractions typed, give the angle.
e2e_script <<SCRIPT
set-text $sln 46257 "4 1/2"
set-text $sln 46259 "0"
set-text $sln 46261 "1/2"
click $sln 46262
expect-text $sln 46259 "6.379"
SCRIPT

# The height wanted from an angle above 90 degrees: refused, the height field
# shows 0, no report.
e2e_script <<SCRIPT
set-text $sln 46259 "95"
set-text $sln 46261 "0"
click $sln 46262
expect-msgbox 5000 "Error" "Please check the inputs: the angle is greater than 90°."
answer-msgbox 1
expect-text $sln 46261 "0.000"
SCRIPT
reports=("$E2E_DATA"/SLN/SLN\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 2 "number of reports after the refused calculation"

# Only angle and height offer to clear the pair; it leaves both at 0, and the
# height typed next gives the angle.
sdr_lang_expect_field_menu "$sln" 46257 <<'MENU'
Calculate
-----
Copy
Paste
Clear field
MENU
sdr_lang_expect_field_menu "$sln" 46261 <<'MENU'
Calculate
-----
Copy
Paste
Clear field
Clear paired fields
MENU
e2e_script <<SCRIPT
command $sln 464
expect-text $sln 46259 "0"
expect-text $sln 46261 "0"
set-text $sln 46261 "1"
click $sln 46262
expect-text $sln 46259 "12.840"
SCRIPT

# "Report" writes the report anew and shows it in Notepad.
e2e click "$sln" 46263
notepad=$(e2e wait-visible Notepad '*' 15000)
e2e close "$notepad"
e2e wait-gone "$notepad" 10000
reports=("$E2E_DATA"/SLN/SLN\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 4 "number of reports after \"Report\""

# Away to the cutting-data window and back through its menu: the inputs are
# there again, in inches.
e2e command "$sln" 300
e2e wait-gone "$sln" 10000
sdr=$(e2e wait-visible '#32770' 'Cutting data' 10000)
e2e settle "$sdr" 300 5000
e2e command "$sdr" 160
e2e wait-gone "$sdr" 10000
sln=$(e2e wait-visible '#32770' 'Sine bar' 10000)
e2e_script <<SCRIPT
expect-text $sln 46257 "4.500"
expect-text $sln 46259 "12.840"
expect-text $sln 46261 "1.000"
click $sln 46265
expect-msgbox 5000 "Question" "Exit Lurventiko Tools?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e_pass
