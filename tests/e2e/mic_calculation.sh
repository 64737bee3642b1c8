#!/usr/bin/env bash
# The calculations library from start to end, in German and in English (both
# libraries installed): opened from the sine-bar window's "Menü", the
# program loads Lurventiko_Tools_Calculations_Common_64.dll from its folder;
# the first opening shows the angle conversion; the search "inch" narrows
# the list to seven; 10 Nm give 7.38 foot-pounds, "Ergebnis kop." puts the
# line on the clipboard; the window hands over to the cutting-data window and
# comes back with the calculation and its input; in English the same window
# shows the English texts.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sdr_language.bash"
e2e_begin "$@"
sdr_lang_prepare 49
e2e_expect_file "$E2E_SETUP/Lurventiko_Tools_Calculations_Common_64.dll"
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 128
e2e_start
sln=$(e2e_first_window 'Sinuslineal')

# "Menü" -> "Berechnungen" of the sine-bar window.
e2e command "$sln" 313
e2e wait-gone "$sln" 10000
mic=$(e2e wait-visible '#32770' 'Berechnungen' 10000)
e2e settle "$mic" 300 10000
e2e_script <<SCRIPT
expect-text $mic - "Berechnungen - Umrechnungen und Formeln"
expect-text $mic 46606 "Dezimalgrad zu Grad Min Sek"
expect-text $mic 46608 "Winkel in Dezimalgrad:"
expect-text $mic 46609 "0"
expect-text $mic 46628 "Berechnen"
SCRIPT

# The search selects the first match; an empty search everything again.
e2e_script <<SCRIPT
set-text $mic 46634 "inch"
expect-text $mic 46606 "mm zu Bruch-Zoll (Inch)"
expect-text $mic 46608 "Millimeter:"
set-text $mic 46634 ""
expect-text $mic 46606 "Dezimalgrad zu Grad Min Sek"
SCRIPT

# Nm to foot-pounds, found by the search, calculated and copied.
e2e_script <<SCRIPT
set-text $mic 46634 "Nm zu"
expect-text $mic 46606 "Nm zu Foot-pounds"
set-text $mic 46609 "10"
click $mic 46628
expect-text $mic 46619 "  7.38"
expect-text $mic 46609 "10.000"
click $mic 46631
settle $mic 300 5000
SCRIPT
e2e_expect_eq "$(e2e get-clipboard)" "  7.38 " "the copied result line"
e2e_screenshot mic-german

# Away to the cutting-data window through "Menü" and back through its menu.
e2e command "$mic" 400
e2e wait-gone "$mic" 10000
sdr=$(e2e wait-visible '#32770' 'Schnittdaten' 10000)
e2e settle "$sdr" 300 10000
e2e command "$sdr" 165
e2e wait-gone "$sdr" 10000
mic=$(e2e wait-visible '#32770' 'Berechnungen' 10000)
e2e settle "$mic" 300 10000
e2e_script <<SCRIPT
expect-text $mic 46634 "Nm zu"
expect-text $mic 46606 "Nm zu Foot-pounds"
expect-text $mic 46609 "10.000"
SCRIPT

# "Beenden" ends the program; in English the window speaks English.
e2e_script <<SCRIPT
click $mic 46632
expect-msgbox 5000 "Frage" "Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 44
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 128
e2e_start
sln=$(e2e_first_window 'Sine bar')
e2e command "$sln" 313
mic=$(e2e wait-visible '#32770' 'Calculations' 10000)
e2e settle "$mic" 300 10000
e2e_script <<SCRIPT
expect-text $mic - "Calculations - conversions and formulas"
expect-text $mic 46628 "Calculate"
set-text $mic 46634 "pitch"
expect-text $mic 46606 "Pitch"
set-text $mic 46609 "8"
set-text $mic 46611 "10"
set-text $mic 46613 "5"
click $mic 46628
expect-text $mic 46619 " 14.00"
settle $mic 300 5000
SCRIPT
e2e_screenshot mic-english
e2e_pass
