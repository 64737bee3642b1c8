#!/usr/bin/env bash
# English chosen (Language 44), both language libraries installed: the
# cutting-data window shows its title, labels with units, group boxes, radio
# buttons and buttons, the "Menü" and "Mehr..." popups, the field menu, the
# exit question and the report in English, metric and in inches.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sdr_language.bash"
e2e_begin "$@"
sdr_lang_prepare 44
e2e_start
sdr_lang_window 'Cutting data'
e2e expect-no-msgbox 500

sdr_lang_expect_texts "$sdr" <<'TEXTS'
-	Cutting data
45606	Diameter D mm
45604	Cutting speed Vc m/min
45612	Feed per revolution fn mm/rev
45610	Feed per tooth fz mm/tooth
45608	Number of teeth z
45628	Plunge feed in % of vf
45657	Revolutions during dwell
45663	Radius for rotary axis feed mm
45622	Calculation basis
45641	Feed per revolution
45642	Feed per tooth
45643	Axial feed per revolution
45645	Spindle speed from Vc only
45623	Speed step
45653	One step higher
45651	Nearest step
45652	One step lower
45631	Calculate
45668	More...
120	Menu
45632	Exit
45618	Theoretical results
45614	Feed rate vf mm/min
45616	Plunge feed rate mm/min
45617	Spindle speed rpm
45619	Results corrected to the speed step
45634	Feed rate vf mm/min
45636	Plunge feed rate mm/min
45637	Speed step rpm
45640	Cutting speed Vc m/min
45620	Dwell times [milliseconds]
45659	Theoretical
45661	Corrected to speed step
45621	Rotary axis feed [°/min]
45664	Theoretical
45666	Corrected to speed step
TEXTS

sdr_lang_expect_popup "$sdr" 120 <<'MENU'
Machine functions
  Coolant mixing
  Dividing head
  Serial NC transfer
  Tool database
  Sine bar
  Eccentric turning
  Parallel blocks
  Cut to length / part off
Design functions
  Dowel pins
  Flanges
  Drilling, reaming and tapping depths
Calculations
-----
Select machine...
  Konsolfräsmaschine	[x]
  Empty
  Empty
  Empty
  Empty
  Empty
  Empty
  Empty
  Empty
  Empty
-----
Options
MENU
sdr_lang_expect_popup "$sdr" 45668 <<'MENU'
Open report
Open automatically
Calculations
MENU
sdr_lang_expect_field_menu "$sdr" 45605 <<'MENU'
Calculate
-----
Copy
Paste
Clear field
MENU

sdr_lang_calculate "$sdr"
sdr_lang_screenshot "$sdr" sdr-english
sdr_lang_report_line "Cutting data"
sdr_lang_report_line "Calculation basis: feed per revolution"
sdr_lang_report_line "Inputs"
sdr_lang_report_line "Results"
sdr_lang_value_line "Diameter D mm" "20.000"
sdr_lang_value_line "Cutting speed Vc m/min" "24.000"
sdr_lang_value_line "Feed per revolution fn mm/rev" " 0.100"
sdr_lang_value_line "Plunge feed, share of vf %" "50"
sdr_lang_value_line "Revolutions during dwell" " 2.000"
sdr_lang_value_line "Radius for rotary axis feed mm" "10.000"
sdr_lang_value_line "Feed rate vf, theoretical mm/min" "38.100"
sdr_lang_value_line "Plunge feed rate, theoretical mm/min" "19.050"
sdr_lang_value_line "Spindle speed, theoretical rpm" "381"
sdr_lang_value_line "Dwell time, theoretical ms" "314"
sdr_lang_value_line "Feed rate vf, corrected mm/min" "40.000"
sdr_lang_value_line "Speed step rpm" "400"
sdr_lang_value_line "Cutting speed Vc, corrected m/min" "25.133"
sdr_lang_value_line "Dwell time, corrected ms" "300"
grep -q "^Rotary axis feed, theoretical °/min *"$'\t'": " "$E2E_DIR/report.txt" ||
  e2e_fail "no rotary feed line"

sdr_lang_exit "$sdr" "Question" "Exit Lurventiko Tools?"

# In inches the labels carry the inch units.
sdr_lang_options inch
e2e_start
sdr_lang_window 'Cutting data'
sdr_lang_expect_texts "$sdr" <<'TEXTS'
45606	Diameter D in
45604	Cutting speed Vc ft/min
45612	Feed per revolution fn in/rev
45610	Feed per tooth fz in/tooth
45663	Radius for rotary axis feed in
45614	Feed rate vf in/min
45616	Plunge feed rate in/min
45617	Spindle speed rpm
45640	Cutting speed Vc ft/min
TEXTS
sdr_lang_screenshot "$sdr" sdr-english-inch
e2e_pass
