#!/usr/bin/env bash
# Benchmark (not a ctest scenario; run by hand):
#   bash tests/e2e/rs232_benchmark.bash build/win
# A 1 MB program over the pty pair at 256000 baud, the program against cat:
#   send:    the simulated control's time from the first to the last byte,
#            for the program's send and for "cat FILE > ptyA";
#   receive: from the control's first byte to the count message, less the
#            idle wait that ends a reception ((TransferTimeout + 1) reads of
#            60 ms), for the program, and to the last byte in the file for
#            "cat ptyA > FILE".
# Prints the times and the ratios.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
RS232_LANGUAGE=44
source "$(dirname "$0")/rs232_setup.bash"

# 1 MB of cameo with CR LF.
while [ "$(stat -c %s "$NC/bench.dat" 2>/dev/null || echo 0)" -lt 1048576 ]; do
  cat "$NC/cameo.dat" >>"$NC/bench.dat"
done
head -c 1048576 "$NC/bench.dat" >"$E2E_DIR/bench.expected"
cp "$E2E_DIR/bench.expected" "$NC/bench.dat"
seconds() { python3 -c "import sys; print(f'{(int(sys.argv[2]) - int(sys.argv[1])) / 1e9:.3f}')" "$@"; }

# cat into the pty, read by the control.
stty -F "$E2E_DIR/ptyA" raw -echo
rm -f "$E2E_DIR/cat.result"*
e2e_bg control-cat python3 "$(dirname "$0")/nc_control.py" receive "$E2E_DIR/ptyB" \
  "$E2E_DIR/bench.expected" "$E2E_DIR/cat.result" --idle 2
wait_ready "$E2E_DIR/cat.result"
cat "$E2E_DIR/bench.expected" >"$E2E_DIR/ptyA"
cat_send=$(wait_result "$E2E_DIR/cat.result" 60)

# cat from the pty into a file, the control sending.
rm -f "$E2E_DIR/go" "$E2E_DIR/cat.out"
e2e_bg cat-in sh -c "stty -F '$E2E_DIR/ptyA' raw -echo; exec cat '$E2E_DIR/ptyA' >'$E2E_DIR/cat.out'"
sleep 1
e2e_bg control-punch-cat python3 "$(dirname "$0")/nc_control.py" send "$E2E_DIR/ptyB" \
  "$E2E_DIR/bench.expected" "$E2E_DIR/go"
sleep 1
t0=$(date +%s%N)
touch "$E2E_DIR/go"
while [ "$(stat -c %s "$E2E_DIR/cat.out")" -lt 1048576 ]; do sleep 0.01; done
t1=$(date +%s%N)
cat_receive=$(seconds "$t0" "$t1")
kill "${E2E_BG_PIDS[@]: -2}" 2>/dev/null || true
sleep 1

# The program.
rs232_start 'Serial NC transfer - No file open'
load 'C:\nc\bench.dat'
e2e wait-visible '#32770' 'Serial NC transfer - C:\nc\bench.dat' 120000 >/dev/null
rm -f "$E2E_DIR/prog.result"*
e2e_bg control-prog python3 "$(dirname "$0")/nc_control.py" receive "$E2E_DIR/ptyB" \
  "$E2E_DIR/bench.expected" "$E2E_DIR/prog.result" --idle 2
wait_ready "$E2E_DIR/prog.result"
e2e click "$win" 45860
colour_question "$NC/bench.dat"
e2e expect-msgbox 300000 Ready "1048576 Bytes gesendet"
e2e answer-msgbox 1
prog_send=$(wait_result "$E2E_DIR/prog.result" 60)

rm -f "$E2E_DIR/go"
e2e_bg control-punch-prog python3 "$(dirname "$0")/nc_control.py" send "$E2E_DIR/ptyB" \
  "$E2E_DIR/bench.expected" "$E2E_DIR/go"
e2e command "$win" 45866
e2e wait-visible '#32770' 'Serial NC transfer - No file open' 120000 >/dev/null
sleep 2
t0=$(date +%s%N)
touch "$E2E_DIR/go"
e2e expect-msgbox 300000 Done "1048576 bytes received"
t1=$(date +%s%N)
prog_receive=$(python3 -c "print(f'{($t1 - $t0) / 1e9 - 4 * 0.060:.3f}')")
e2e answer-msgbox 1

python3 - "$cat_send" "$prog_send" "$cat_receive" "$prog_receive" <<'PY'
import sys
cat_send, prog_send = float(sys.argv[1].split()[2]), float(sys.argv[2].split()[2])
cat_rx, prog_rx = float(sys.argv[3]), float(sys.argv[4])
print(f"send 1 MB:    program {prog_send:.3f} s, cat {cat_send:.3f} s, ratio {prog_send / max(cat_send, 1e-3):.2f}")
print(f"receive 1 MB: program {prog_rx:.3f} s (idle wait taken off), cat {cat_rx:.3f} s, ratio {prog_rx / max(cat_rx, 1e-3):.2f}")
PY
e2e_pass
