#!/usr/bin/env bash
# The pitch from the calculations library and back, with the German language
# library: in the flange window (6 holes of 8 mm) "*Erm." beside the pitch
# opens the calculations window on "Stichmaß" with both diameters 8.00 and
# "Zurück" shown; an inner distance of 5 gives the pitch 13.00, which
# "Zurück" carries into the pitch field of the flange window it opens again;
# the same for the outer circle of a flange with two circles.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sdr_language.bash"
e2e_begin "$@"
sdr_lang_prepare 49
e2e_expect_file "$E2E_SETUP/Lurventiko_Tools_Calculations_Common_64.dll"
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 126
e2e_start
fla=$(e2e_first_window 'Flansche')

e2e_script <<SCRIPT
set-text $fla 46507 "6"
set-text $fla 46509 "8"
click $fla 46562
SCRIPT
e2e wait-gone "$fla" 10000
mic=$(e2e wait-visible '#32770' 'Berechnungen' 10000)
e2e settle "$mic" 300 10000
e2e expect-no-msgbox 300
e2e_script <<SCRIPT
expect-text $mic 46606 "Stichmaß"
expect-text $mic 46609 "  8.00"
expect-text $mic 46611 "  8.00"
set-text $mic 46613 "5"
click $mic 46628
expect-text $mic 46619 " 13.00"
SCRIPT
e2e expect-visible "$(e2e dump "$mic" | tr -d '\r' | awk '$2 == "id=46635" {print $1}')"

e2e click "$mic" 46635
e2e wait-gone "$mic" 10000
fla=$(e2e wait-visible '#32770' 'Flansche' 10000)
e2e settle "$fla" 300 10000
e2e expect-no-msgbox 300
e2e_script <<SCRIPT
expect-text $fla 46552 " 13.00"
expect-text $fla 46507 "6"
SCRIPT

# The outer circle of a round flange with two circles: its hole diameter
# goes, an outer distance of 30 gives 20.00, which lands in its own pitch
# field; circle A keeps its pitch (restored as a saved input).
combo=$(e2e dump "$fla" | tr -d '\r' | awk '$2 == "id=46530" {print $1}')
e2e send-message "$combo" 0x14E 2 0 >/dev/null
e2e command "$fla" 46530 1
e2e_script <<SCRIPT
click $fla 46532
set-text $fla 46517 "4"
set-text $fla 46519 "10"
click $fla 46562
SCRIPT
e2e wait-gone "$fla" 10000
mic=$(e2e wait-visible '#32770' 'Berechnungen' 10000)
e2e settle "$mic" 300 10000
e2e_script <<SCRIPT
expect-text $mic 46606 "Stichmaß"
expect-text $mic 46609 " 10.00"
set-text $mic 46613 "0"
set-text $mic 46615 "30"
click $mic 46628
expect-text $mic 46619 " 20.00"
click $mic 46635
SCRIPT
e2e wait-gone "$mic" 10000
fla=$(e2e wait-visible '#32770' 'Flansche' 10000)
e2e settle "$fla" 300 10000
e2e expect-no-msgbox 300
e2e_script <<SCRIPT
expect-text $fla 46554 " 20.00"
expect-text $fla 46517 "4"
click $fla 46531
expect-text $fla 46552 "13.00"
click $fla 46561
expect-msgbox 5000 "Frage" "Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e_pass
