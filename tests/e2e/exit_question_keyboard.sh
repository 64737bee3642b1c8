#!/usr/bin/env bash
# The exit question is answered from the keyboard, after the program has had
# time to bring the box to the front: "N" keeps the program with the keyboard
# in the cutting-data window, Enter (the default button, Yes) ends it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
opts_prepare 49
e2e_start
opts_sdr_window 'Schnittdatenberechnung'

e2e click "$sdr" 45632 # "Beenden"
e2e expect-msgbox 10000 "Frage" "Lurventiko Tools beenden?"
e2e sleep 2500 # the foreground thread looks once a second
e2e key N
e2e expect-no-msgbox 1500
e2e expect-visible "$sdr"
e2e expect-foreground "$sdr" 5000

e2e click "$sdr" 45632
e2e expect-msgbox 10000 "Frage" "Lurventiko Tools beenden?"
e2e sleep 2500
e2e key RETURN
e2e_wait_exit "$E2E_APP_PID" 15
e2e_pass
