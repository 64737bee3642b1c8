#!/usr/bin/env bash
# The RS232 window in English: skeleton.ngc loaded and sent while the
# control holds the line for three seconds, a reception armed and taken
# over with the English count message, its save dialog cancelled (the text
# stays in the editor, no file is written). Pictures of each step.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
RS232_LANGUAGE=44
source "$(dirname "$0")/rs232_setup.bash"
rs232_start 'Serial NC transfer - No file open'

load 'C:\nc\skeleton.dat'
e2e wait-visible '#32770' 'Serial NC transfer - C:\nc\skeleton.dat' 30000 >/dev/null
e2e_screenshot rs232-en-loaded
rm -f "$E2E_DIR/skeleton.result"*
e2e_bg control-skeleton python3 "$(dirname "$0")/nc_control.py" receive "$E2E_DIR/ptyB" \
  "$E2E_DIR/skeleton.expected" "$E2E_DIR/skeleton.result" --xoff-after 1 --pause 3 --idle 5
wait_ready "$E2E_DIR/skeleton.result"
e2e click "$win" 45860
for _ in $(seq 300); do [ -e "$E2E_DIR/skeleton.result.paused" ] && break; sleep 0.1; done
sleep 1
e2e_screenshot rs232-en-sending
size=$(stat -c %s "$E2E_DIR/skeleton.expected")
e2e expect-msgbox 30000 Ready "$size Bytes gesendet"
e2e answer-msgbox 1
r=$(wait_result "$E2E_DIR/skeleton.result" 20)
case $r in "OK $size "*) ;; *) e2e_fail "skeleton arrived as: $r" ;; esac

printf '%%\r\nN10 G0 X0\0\0\0 Y0\r\nN20 M30\r\n%%\r\n' >"$E2E_DIR/zeros.prg"
rm -f "$E2E_DIR/go"
e2e_bg control-punch python3 "$(dirname "$0")/nc_control.py" send "$E2E_DIR/ptyB" \
  "$E2E_DIR/zeros.prg" "$E2E_DIR/go"
e2e command "$win" 45866
e2e wait-visible '#32770' 'Serial NC transfer - No file open' 10000 >/dev/null
sleep 1
e2e_screenshot rs232-en-waiting
touch "$E2E_DIR/go"
e2e expect-msgbox 30000 Done "32 bytes received"
e2e answer-msgbox 1
dlg=$(e2e wait-visible '#32770' 'Save As' 10000)
e2e click "$dlg" 2
e2e expect-text "$win" 45862 "$(printf '%%\r\nN10 G0 X0 Y0\r\nN20 M30\r\n%%\r\n   ')" 5000 ||
  e2e_fail "editor: $(e2e get-text "$win" 45862 | od -c | head)"
e2e_screenshot rs232-en-received
[ ! -e "$WINEPREFIX/drive_c/nc/received.dat" ] || e2e_fail "a file was written"

e2e click "$win" 45878
e2e expect-msgbox 10000 Question 'Exit Lurventiko Tools?'
e2e answer-msgbox 6
e2e_wait_exit "$E2E_APP_PID" 20
e2e_pass
