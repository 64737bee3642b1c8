#!/usr/bin/env bash
# Renumbering and the tool-data update in the RS232 window, with the German
# library. A small program is renumbered from N10 to N0000 counting from 10 in
# steps of 10 through dialog 430: the first line and the blocks not followed
# by one blank and a letter or digit keep their numbers, a double blank near
# a line start becomes one; the editor and the file show the new text and a
# dated backup keeps the old one. The worker is slowed down (a test hook) so
# that a run can be cancelled while it runs: the file and the editor stay as
# they were. Then the tool data of tool 5 from the machine's tool database
# replaces the tool call: the editor shows it, "Speichern" is enabled, and the
# save writes it. Leaving the window during a run stops it and the file stays.
# A picture of the dialog while counting.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
RS232_LANGUAGE=49
source "$(dirname "$0")/rs232_setup.bash"
# The current machine numbers blocks as N10 and calls tools as T00; tool 5
# has its NC text in the tool database.
rs232_options <<'EOF'
NcLineNumberFormat = "N10"
NcToolLengthFormat = "T00"
EditorMode = 1
Tools[4].NcData = "T05 M06 D5 H5"
EOF
export LVT_TEST_RENUMBER_DELAY_MS=1500

crlf() { sed 's/$/\r/'; }
crlf >"$NC/renum.dat" <<'EOF'
N1 G90 G21
N5 G01 X1
N7  X2
N9 (SCHLICHTEN)
N11 T05 M06
N12345678901 X3
N13 M30
EOF
crlf >"$E2E_DIR/renum.expected" <<'EOF'
N1 G90 G21
N0010 G01 X1
N7 X2
N9 (SCHLICHTEN)
N0020 T05 M06
N12345678901 X3
N0030 M30
EOF
cp "$NC/renum.dat" "$E2E_DIR/renum.original"

rs232_start 'Serielle Datenübertragung - Keine Datei geöffnet'
load 'C:\nc\renum.dat'
e2e wait-visible '#32770' 'Serielle Datenübertragung - C:\nc\renum.dat' 20000 >/dev/null

editor_text() { e2e get-text "$win" 45862 | tr -d '\r'; }
renumber_dialog() { e2e wait-visible '#32770' 'Sätze neu nummerieren' 10000; }

# Renumbering: the fields start with the machine's format.
e2e command "$win" 45865
dlg=$(renumber_dialog)
e2e_script <<SCRIPT
expect-text $dlg 46736 "N10"
expect-text $dlg 46738 "N10"
expect-text $dlg 46740 "0"
expect-text $dlg 46744 "1"
set-text $dlg 46738 "N0000"
set-text $dlg 46740 "1x0"
expect-text $dlg 46740 "1"
set-text $dlg 46740 "10"
set-text $dlg 46744 "10"
SCRIPT
read -r _ top0 _ bottom0 <<<"$(e2e get-rect "$dlg")"
e2e click "$dlg" 46742
sleep 0.5
read -r _ top1 _ bottom1 <<<"$(e2e get-rect "$dlg")"
e2e_expect_eq "$((bottom1 - top1 - (bottom0 - top0)))" 70 "growth of the dialog while counting"
e2e_screenshot renumber-counting
e2e expect-text "$dlg" 46736 "N0000" 20000
# The dialog asks for the save and the reload after the editor got the text.
for _ in $(seq 100); do cmp -s "$NC/renum.dat" "$E2E_DIR/renum.expected" && break; sleep 0.1; done
cmp "$NC/renum.dat" "$E2E_DIR/renum.expected" || e2e_fail "renum.dat: $(od -c "$NC/renum.dat" | head)"
e2e settle "$win" 500 10000
e2e_expect_eq "$(editor_text)" "$(tr -d '\r' <"$E2E_DIR/renum.expected")" "editor after renumbering"
backups=$(ls "$NC" | grep '^renum_Save_[0-9_]*\.dat$') || e2e_fail "no backup: $(ls "$NC")"
for b in $backups; do cmp -s "$NC/$b" "$E2E_DIR/renum.original" && found=1; done
[ -n "${found:-}" ] || e2e_fail "no backup holds the old program: $backups"
read -r _ top2 _ bottom2 <<<"$(e2e get-rect "$dlg")"
e2e_expect_eq "$((bottom2 - top2))" "$((bottom0 - top0))" "dialog height after counting"
e2e_expect_eq "$(e2e get-text "$dlg" 46738)" "N0000" "new format"

# A run cancelled while it runs changes nothing.
cp "$NC/renum.dat" "$E2E_DIR/renum.before-cancel"
e2e_script <<SCRIPT
set-text $dlg 46740 "500"
click $dlg 46742
sleep 400
click $dlg 46748
SCRIPT
e2e settle "$win" 500 10000
sleep 2 # longer than the slowed run: its result must not come in late
cmp "$NC/renum.dat" "$E2E_DIR/renum.before-cancel" || e2e_fail "the cancelled run changed the file"
e2e_expect_eq "$(editor_text)" "$(tr -d '\r' <"$E2E_DIR/renum.expected")" "editor after cancel"
read -r _ top3 _ bottom3 <<<"$(e2e get-rect "$dlg")"
e2e_expect_eq "$((bottom3 - top3))" "$((bottom0 - top0))" "dialog height after cancel"
e2e_script <<SCRIPT
click $dlg 46746
wait-gone $dlg 10000
SCRIPT

# Tool data: the call of tool 5 gets its record's text; the internal editor
# marks the text changed and "Speichern" writes it.
e2e command "$win" 45875
e2e settle "$win" 500 10000
tr -d '\r' <"$E2E_DIR/renum.expected" | sed 's/^N0020 T05 M06$/N0020 T05 M06 D5 H5/' \
  >"$E2E_DIR/tools.expected"
e2e_expect_eq "$(editor_text)" "$(cat "$E2E_DIR/tools.expected")" "editor after the tool update"
cmp -s "$NC/renum.dat" "$E2E_DIR/renum.expected" || e2e_fail "the tool update saved in internal mode"
e2e click "$win" 45863
e2e settle "$win" 500 10000
crlf <"$E2E_DIR/tools.expected" >"$E2E_DIR/tools.expected.crlf"
cmp "$NC/renum.dat" "$E2E_DIR/tools.expected.crlf" || e2e_fail "renum.dat after saving the update"

# Leaving the window while a run counts stops the run and closes the dialog.
e2e command "$win" 45865
dlg=$(renumber_dialog)
e2e_script <<SCRIPT
set-text $dlg 46740 "700"
click $dlg 46742
sleep 300
click $win 45878
SCRIPT
e2e expect-msgbox 10000 Frage 'Lurventiko Tools beenden?'
e2e answer-msgbox 6
e2e_wait_exit "$E2E_APP_PID" 20
cmp "$NC/renum.dat" "$E2E_DIR/tools.expected.crlf" || e2e_fail "the stopped run changed the file"
# The new format went into the machine's settings, saved on leaving.
format=$("$options_tool" dump "$E2E_DATA/Options.lvt" | grep '^NcLineNumberFormat' | head -1)
e2e_expect_eq "$format" 'NcLineNumberFormat = "N0000"' "the machine's block-number format"
e2e_pass
