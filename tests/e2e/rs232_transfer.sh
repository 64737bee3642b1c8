#!/usr/bin/env bash
# NC programs to the machine and back over COM1, which leads to one end of a
# pty pair; a simulated control (nc_control.py) sits on the other end. With
# the German library: cameo.nc and skeleton.ngc, made CR LF as a machinist's
# files are, are loaded through the open dialog and sent at 256000 baud with
# XON/XOFF; the control holds the line with XOFF for two seconds in the
# middle of cameo and compares every byte. Sending saves first, so a dated
# backup lies beside the file. A reception is armed, the control punches out
# a program with three zero bytes inside: the count message includes them,
# the editor and the saved file show three blanks at the end. A control that
# holds the line for good is left with "Übertragung abbrechen": no message,
# the window answers at once. Pictures of a loaded program, a send and a
# reception in German, and of the window in English.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
RS232_LANGUAGE=49
source "$(dirname "$0")/rs232_setup.bash"
rs232_start 'Serielle Datenübertragung - Keine Datei geöffnet'

# cameo: loaded, then sent with a two-second XOFF in the middle.
load 'C:\nc\cameo.dat'
e2e wait-visible '#32770' 'Serielle Datenübertragung - C:\nc\cameo.dat' 30000 >/dev/null
e2e_screenshot rs232-de-loaded
send_and_check cameo 300000 &
sender=$!
for _ in $(seq 300); do [ -e "$E2E_DIR/cameo.result.paused" ] && break; sleep 0.1; done
sleep 0.5
e2e_screenshot rs232-de-sending
wait $sender || e2e_fail "sending cameo failed"
ls "$NC" | grep -q '^cameo_Save_[0-9]\{2\}_[0-9]\{2\}_[0-9]\{4\}_[0-9_]*\.dat$' ||
  e2e_fail "no dated backup beside cameo.dat: $(ls "$NC")"
cmp -s "$NC/cameo.dat" "$E2E_DIR/cameo.expected" || e2e_fail "cameo.dat changed by the save"

# skeleton: the same, with the XOFF after 500 bytes.
load 'C:\nc\skeleton.dat'
send_and_check skeleton 500

# A reception: three zero bytes inside the program.
printf '%%\r\nN10 G0 X0\0\0\0 Y0\r\nN20 M30\r\n%%\r\n' >"$E2E_DIR/zeros.prg"
rm -f "$E2E_DIR/go"
e2e_bg control-punch python3 "$(dirname "$0")/nc_control.py" send "$E2E_DIR/ptyB" \
  "$E2E_DIR/zeros.prg" "$E2E_DIR/go"
sleep 0.3
e2e command "$win" 45866
e2e wait-visible '#32770' 'Serielle Datenübertragung - Keine Datei geöffnet' 10000 >/dev/null
sleep 1
e2e_screenshot rs232-de-waiting
touch "$E2E_DIR/go"
e2e expect-msgbox 30000 Fertig "32 Bytes empfangen"
e2e answer-msgbox 1
dlg=$(e2e wait-visible '#32770' 'Save As' 10000)
e2e_script <<SCRIPT
set-text $dlg 1148 'C:\nc\received.dat'
click $dlg 1
wait-gone $dlg 10000
SCRIPT
e2e wait-visible '#32770' 'Serielle Datenübertragung - C:\nc\received.dat' 10000 >/dev/null
printf '%%\r\nN10 G0 X0 Y0\r\nN20 M30\r\n%%\r\n   ' >"$E2E_DIR/received.expected"
cmp "$NC/received.dat" "$E2E_DIR/received.expected" ||
  e2e_fail "received.dat: $(od -c "$NC/received.dat" | head -5)"
e2e_screenshot rs232-de-received

# A control that holds the line for good: the send is aborted from the menu.
rm -f "$E2E_DIR/hold.result" "$E2E_DIR/hold.result.ready"
e2e_bg control-hold python3 "$(dirname "$0")/nc_control.py" hold "$E2E_DIR/ptyB" \
  "$E2E_DIR/hold.result"
wait_ready "$E2E_DIR/hold.result"
load 'C:\nc\cameo.dat'
e2e click "$win" 45860
colour_question "$NC/cameo.dat"
e2e_log "control: $(wait_result "$E2E_DIR/hold.result" 20)"
t0=$(date +%s%N)
e2e command "$win" 45879
e2e settle "$win" 300 10000
ms=$((($(date +%s%N) - t0) / 1000000))
e2e_log "abort answered after $ms ms"
[ "$ms" -lt 5000 ] || e2e_fail "the abort took $ms ms"
e2e expect-no-msgbox 1000

e2e click "$win" 45878
e2e expect-msgbox 10000 Frage 'Lurventiko Tools beenden?'
e2e answer-msgbox 6
e2e_wait_exit "$E2E_APP_PID" 20
e2e_pass
