#!/usr/bin/env bash
# The driver against its stand-in program: windows found by class and title,
# hidden windows, texts with umlauts both ways, clicks, message boxes and their
# answers, settling, a popup menu read and closed, the registry commands, and
# failures that must fail.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

fixture=$E2E_BUILD/lvt_e2e_fixture.exe
[ -f "$fixture" ] || e2e_fail "no $fixture"
e2e_start_exe "$E2E_BUILD" "$fixture" --box

# A box shown while the window is being created, before it is visible.
e2e_script <<'SCRIPT'
expect-msgbox 10000 "*Fehler" "Fehler beim Lesen: Größe prüfen."
wait-window LVTE2EFIXTURE "*" 2000
expect-hidden last
answer-msgbox 1
wait-visible LVTE2EFIXTURE "Prüfstand" 5000
settle last 300 5000
set-text last 100 "Ölwanne ÄÖÜß 1,5 µm"
click last 101
expect-text last 102 "Ölwanne ÄÖÜß 1,5 µm"
SCRIPT

text=$(e2e get-text 'LVTE2EFIXTURE/Prüf' 102)
e2e_expect_eq "$text" "Ölwanne ÄÖÜß 1,5 µm" "text read back"
rect=$(e2e get-rect LVTE2EHIDDEN/Versteckt)
e2e_expect_eq "${rect% * *}" "100 100" "position of the hidden window"
e2e_expect_eq "$(e2e count-windows LVTE2EFIXTURE)" 1 "fixture windows"

# Modal boxes opened by a posted click; answered by button ID.
e2e_script <<'SCRIPT'
click LVTE2EFIXTURE/* 103
expect-msgbox 5000 "*Frage" "Übernehmen?"
answer-msgbox 7
expect-text LVTE2EFIXTURE/* 102 nein
command LVTE2EFIXTURE/* 103
wait-msgbox 5000
settle LVTE2EFIXTURE/* 300 5000 --dismiss
expect-text LVTE2EFIXTURE/* 102 ja
expect-no-msgbox 200
SCRIPT

# A popup menu: its items with sub-menu, separator, check mark and grey;
# closing it chooses nothing.
e2e click LVTE2EFIXTURE/* 104
menu=$(e2e menu-items 5000 --close)
e2e_expect_eq "$menu" $'Autom.öffnen\t[x]\nZurück\n  Öl prüfen\n-----\nGesperrt\t[disabled]' "menu"
e2e expect-text LVTE2EFIXTURE/* 102 kein 5000

# Failures fail, with exit code 1.
expect_failure() {
  local rc=0
  e2e "$@" 2>/dev/null || rc=$?
  e2e_expect_eq "$rc" 1 "exit code of: $*"
}
expect_failure expect-text LVTE2EFIXTURE/* 102 jein 200
expect_failure wait-window NOSUCHCLASS '*' 200
expect_failure get-text LVTE2EFIXTURE/* 4711
e2e click LVTE2EFIXTURE/* 103
expect_failure expect-msgbox 2000 "*Frage" "Etwas anderes?"
expect_failure settle LVTE2EFIXTURE/* 300 1000
expect_failure menu-items 200
e2e answer-msgbox 6

# Registry values keep non-ASCII text.
key='HKCU\SOFTWARE\Nevrakon\E2E Prüfung'
e2e_script <<SCRIPT
reg-set "$key" Pfad REG_SZ "C:\Gemeinsame Dätän\"
reg-set "$key" Zahl REG_DWORD 1280
expect-reg "$key" Pfad REG_SZ "C:\Gemeinsame Dätän\"
expect-reg "$key" Zahl REG_DWORD 1280
reg-delete "$key" Zahl
expect-no-reg "$key" Zahl
SCRIPT
e2e_expect_eq "$(e2e reg-get "$key" Pfad)" 'C:\Gemeinsame Dätän\' "registry text"
expect_failure expect-reg "$key" Pfad REG_SZ 'C:\anders'
e2e reg-delete "$key"
expect_failure reg-list "$key"

# Closing ends the program with its exit code.
e2e close LVTE2EFIXTURE/*
e2e_wait_exit "$E2E_APP_PID" 10
e2e_expect_eq "$E2E_EXIT_CODE" 0 "exit code of the fixture"
e2e_expect_eq "$(e2e count-windows LVTE2EFIXTURE)" 0 "fixture windows after closing"
e2e_pass
