#!/usr/bin/env bash
# Benchmark (not a ctest scenario; run by hand):
#   bash tests/e2e/rs232_renumber_benchmark.bash build/win
# cameo (35,000 numbered blocks, CR LF) renumbered through dialog 430 from N1
# to N00000 in steps of 10: the time from "Zählen" until the renumbered file
# is on disk, and until the window answers again after the reload.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
RS232_LANGUAGE=49
source "$(dirname "$0")/rs232_setup.bash"
rs232_options <<'EOF'
NcLineNumberFormat = "N1"
EOF
seconds() { python3 -c "import sys; print(f'{(int(sys.argv[2]) - int(sys.argv[1])) / 1e9:.3f}')" "$@"; }

rs232_start 'Serielle Datenübertragung - Keine Datei geöffnet'
t0=$(date +%s%N)
load 'C:\nc\cameo.dat'
e2e wait-visible '#32770' 'Serielle Datenübertragung - C:\nc\cameo.dat' 60000 >/dev/null
e2e settle "$win" 200 60000
echo "load cameo: window answering after $(seconds "$t0" "$(date +%s%N)") s (open dialog included)"
e2e command "$win" 45865
dlg=$(e2e wait-visible '#32770' 'Sätze neu nummerieren' 10000)
e2e_script <<SCRIPT
set-text $dlg 46738 "N00000"
set-text $dlg 46740 "10"
set-text $dlg 46744 "10"
SCRIPT
t0=$(date +%s%N)
e2e click "$dlg" 46742
until grep -q $'^N00020 T1 M6\r$' "$NC/cameo.dat" 2>/dev/null; do sleep 0.02; done
t1=$(date +%s%N)
e2e expect-text "$dlg" 46736 "N00000" 60000
e2e settle "$win" 200 120000
t2=$(date +%s%N)
lines=$(grep -c $'^N[0-9]\\{5,\\} ' "$NC/cameo.dat")
echo "renumber cameo ($lines blocks): file written after $(seconds "$t0" "$t1") s," \
  "window answering after $(seconds "$t0" "$t2") s"
e2e_pass
