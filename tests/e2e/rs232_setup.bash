# The set-up of the RS232 scenarios: a prefix with the program, options for
# 256000 baud with XON/XOFF and three idle reads, COM1 led to one end of a
# pty pair (checked before anything opens it), the test programs as CR LF
# files in C:\nc, and helpers that load a file through the open dialog and
# send it to a simulated control. Set RS232_LANGUAGE (49 or 44) first.
e2e_install 2

options_tool=$E2E_BUILD/native-tools/lvt-options
[ -x "$options_tool" ] || e2e_fail "no $options_tool: build the Windows targets first"
{
  "$options_tool" dump "$E2E_BUILD/Options.lvt" |
    grep -v -e '^TransferTimeout' -e '^SendPort.BaudRate' -e '^ReceivePort.BaudRate' \
      -e '^SendPort.TimeoutMinutes' -e '^ReceivePort.TimeoutMinutes'
  cat <<'EOF'
[Machine 0]
TransferTimeout = 3
SendPort.BaudRate = 256000
ReceivePort.BaudRate = 256000
SendPort.TimeoutMinutes = 1
ReceivePort.TimeoutMinutes = 0
EOF
} >"$E2E_DIR/options.txt"
mkdir -p "$E2E_DATA"
"$options_tool" build "$E2E_DIR/options.txt" "$E2E_DATA/Options.lvt" >/dev/null ||
  e2e_fail "cannot build the options file"
# More settings of machine 0 (lines of the text form on standard input).
rs232_options() {
  cat >>"$E2E_DIR/options.txt"
  "$options_tool" build "$E2E_DIR/options.txt" "$E2E_DATA/Options.lvt" >/dev/null ||
    e2e_fail "cannot build the options file"
}
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD "$RS232_LANGUAGE"
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 121

# COM1 leads to the pty pair, and nowhere else, before anything opens it.
e2e_bg socat socat -d -d "pty,raw,echo=0,link=$E2E_DIR/ptyA" "pty,raw,echo=0,link=$E2E_DIR/ptyB"
for _ in $(seq 50); do [ -e "$E2E_DIR/ptyB" ] && break; sleep 0.1; done
[ -e "$E2E_DIR/ptyA" ] || e2e_fail "socat made no pty pair"
e2e reg-set 'HKLM\Software\Wine\Ports' COM1 REG_SZ "$E2E_DIR/ptyA"
e2e_server_restart
[ "$(readlink "$WINEPREFIX/dosdevices/com1")" = "$E2E_DIR/ptyA" ] ||
  e2e_fail "com1 does not lead to the pty: $(readlink "$WINEPREFIX/dosdevices/com1")"

NC=$WINEPREFIX/drive_c/nc
mkdir -p "$NC"
# The sample programs beside the repository (a worktree has them two levels up).
repo=$(cd "$(dirname "$0")/../.." && pwd)
for RS232_DATA in "$repo/../shared/data/nc" "$repo/../../shared/data/nc"; do
  [ -f "$RS232_DATA/cameo.nc" ] && break
done
if [ -f "$RS232_DATA/cameo.nc" ]; then
  for f in cameo.nc skeleton.ngc; do
    sed 's/$/\r/' "$RS232_DATA/$f" >"$NC/${f%.*}.dat"
  done
else
  # Without the samples the same runs use programs of our own: a long milling
  # program and a short one, CR LF like the samples.
  e2e_log "no sample NC programs beside the repository: generated programs stand in"
  awk 'BEGIN { printf "%%\r\nO1000 (CAMEO STAND-IN)\r\nG21 G90 G17\r\nT1 M6\r\n";
               for (i = 0; i < 20000; i++)
                 printf "G1 X%.3f Y%.3f Z-%.3f F%d\r\n", (i * 7) % 1000 / 10, (i * 13) % 800 / 10, (i % 50) / 100, 300 + i % 200;
               printf "M30\r\n%%\r\n" }' >"$NC/cameo.dat"
  awk 'BEGIN { printf "%%\r\nO2000 (SKELETON STAND-IN)\r\nG21 G90\r\n";
               for (i = 0; i < 40; i++) printf "G0 X%d Y%d\r\nG1 Z-1. F200\r\n", i, 40 - i;
               printf "M30\r\n%%\r\n" }' >"$NC/skeleton.dat"
fi
cp "$NC/cameo.dat" "$E2E_DIR/cameo.expected"
cp "$NC/skeleton.dat" "$E2E_DIR/skeleton.expected"
control() { python3 "$(dirname "$0")/nc_control.py" "$@"; }
wait_ready() { # RESULT
  for _ in $(seq 300); do [ -e "$1.ready" ] && return 0; sleep 0.1; done
  e2e_fail "the control did not open its pty"
}
wait_result() { # FILE TIMEOUT_S
  for _ in $(seq $(($2 * 10))); do [ -s "$1" ] && { cat "$1"; return 0; }; sleep 0.1; done
  e2e_fail "no result in ${1##*/}"
}


rs232_start() { # TITLE
  e2e_start
  win=$(e2e wait-visible '#32770' "$1" 20000)
  e2e settle "$win" 300 10000
}

# A program of more than 10000 lines asks before it is coloured, after a load
# and after the reload before a send: these scenarios answer No.
colour_question() { # LOCAL_FILE
  [ "$(grep -c $'\r$' "$1")" -gt 10000 ] || return 0
  local box
  box=$(e2e wait-msgbox 60000)
  case $box in *Frage*10000*|*Question*10000*) ;; *) e2e_fail "not the colouring question: $box" ;; esac
  e2e answer-msgbox 7
}

load() { # WINDOWS_PATH
  e2e click "$win" 45861
  local dlg
  dlg=$(e2e wait-visible '#32770' 'Open' 10000)
  e2e_script <<SCRIPT
set-text $dlg 1148 '$1'
click $dlg 1
wait-gone $dlg 10000
SCRIPT
  colour_question "$NC/${1##*\\}"
}

send_and_check() { # NAME XOFF_AFTER
  rm -f "$E2E_DIR/$1.result" "$E2E_DIR/$1.result.ready" "$E2E_DIR/$1.result.paused"
  e2e_bg control-$1 python3 "$(dirname "$0")/nc_control.py" receive "$E2E_DIR/ptyB" \
    "$E2E_DIR/$1.expected" "$E2E_DIR/$1.result" --xoff-after "$2" --pause 2 --idle 4
  wait_ready "$E2E_DIR/$1.result"
  e2e click "$win" 45860
  colour_question "$NC/$1.dat"
  local size
  size=$(stat -c %s "$E2E_DIR/$1.expected")
  e2e expect-msgbox 30000 Ready "$size Bytes gesendet"
  e2e answer-msgbox 1
  local r
  r=$(wait_result "$E2E_DIR/$1.result" 20)
  e2e_log "control: $r"
  case $r in OK\ "$size"\ *\ 1) ;; *) e2e_fail "$1 arrived as: $r" ;; esac
}

