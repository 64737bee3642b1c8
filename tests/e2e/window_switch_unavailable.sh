#!/usr/bin/env bash
# A function that cannot open leaves the user in the window he came from: with
# the customer's calculations library chosen (it is not installed),
# "Berechnungen" tells him once that the function is not available, and the
# cutting-data window stays, with the keyboard. Closing the Options dialog also
# gives the keyboard back to the window.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
opts_prepare 49
e2e_start
opts_sdr_window 'Schnittdatenberechnung'
opts_open "$sdr" 'Lurventiko Tools 2025 Optionen'
opts_page "$sheet" 0
opts_choose "$page" 46382 1 # calculation level 2: the customer's library
e2e click "$sheet" "$ID_OK"
e2e wait-gone "$sheet" 10000
e2e expect-foreground "$sdr" 5000
# "Berechnungen" of the "Menü" popup.
e2e command "$sdr" 165
e2e_script <<SCRIPT
expect-msgbox 10000 "Berechnungen" "Diese Funktion ist in dieser Installation nicht verfügbar."
answer-msgbox 1
SCRIPT
e2e expect-no-msgbox 2000
e2e expect-visible "$sdr"
e2e expect-foreground "$sdr" 5000
e2e expect-count '#32770' '*' 1 2000
e2e_pass
