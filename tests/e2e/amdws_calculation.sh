#!/usr/bin/env bash
# Eccentric turning from start to end with the German library: the program
# starts on the eccentric-turning window; diameter 50 mm and offset 2 mm give
# the packing thickness 2.940 mm, the largest diameter 46.000 mm and the
# expected error 0.0025 mm; the report lands in the AMDWS folder; an offset
# at the radius is refused with the stop box; the offset and thickness fields
# carry "Zugehörige Felder löschen", which clears both, and the
# thickness then gives the offset; mode 1 computes offset and thickness from
# the diameter to be turned; "Bericht" shows the report in Notepad; the
# inputs come back after a visit to the cut-to-length window.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
e2e_expect_file "$E2E_SETUP/Lurventiko_Tools_de_de.DLL"
e2e_default_options
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 49
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 130

title='Außermittig drehen'
e2e_start
win=$(e2e_first_window "$title")
e2e expect-no-msgbox 300

# Mode 2 ("only for information") with the library's labels and units.
e2e_script <<SCRIPT
expect-text $win 46358 "Durchmesser D mm"
expect-text $win 46356 "Offset e mm"
expect-text $win 46368 "Größter drehbarer Durchmesser mm"
expect-text $win 46371 "Drehbaren Durchmesser nur anzeigen"
expect-text $win 46362 "Berechnen"
SCRIPT

# The thickness from the offset.
e2e_script <<SCRIPT
set-text $win 46359 "50"
set-text $win 46357 "2"
click $win 46362
expect-text $win 46361 " 2.940"
expect-text $win 46369 "46.000"
expect-text $win 46367 "0.0025"
SCRIPT

reports=("$E2E_DATA"/AMDWS/AMDWS\ Report_*.txt)
e2e_expect_eq "${#reports[@]}" 1 "number of reports"
iconv -f CP1252 -t UTF-8 "${reports[0]}" | tr -d '\n' | tr '\r' '\n' >"$E2E_DIR/report.txt"
e2e_expect_line "Außermittig drehen"
e2e_expect_line "Dicke des Unterlegstücks aus dem Offset"
e2e_expect_line "$(printf '%069d' 0 | tr 0 -)"
e2e_expect_line "$(e2e_value_line 'Durchmesser D mm' 50.000)"
e2e_expect_line "$(e2e_value_line 'Offset e mm' ' 2.000')"
e2e_expect_line "$(e2e_value_line 'Dicke des Unterlegstücks t mm' ' 2.940')"
e2e_expect_line "$(e2e_value_line 'Größter drehbarer Durchmesser mm' 46.000)"

# The offset at the radius: the field shows the radius, a stop box says why.
e2e_script <<SCRIPT
set-text $win 46359 "20"
set-text $win 46357 "10"
click $win 46362
expect-msgbox 5000 "Fehler" "Das Offset muss kleiner als der Radius sein."
answer-msgbox 1
expect-text $win 46357 "10.000"
expect-text $win 46361 " 0.000"
SCRIPT

# The paired menu on the thickness field clears offset and thickness; the
# thickness then gives the offset (the minus root).
field=$(e2e dump "$win" | awk '/ id=46361 / {print $1; exit}')
[ -n "$field" ] || e2e_fail "no thickness field in the dump"
e2e post-message "$field" 123 0 -1
items=$(e2e menu-items 5000 --close | tr -d '\r')
grep -qx 'Zugehörige Felder löschen' <<<"$items" ||
  e2e_fail "the thickness field's menu lacks the paired item: $items"
diameter=$(e2e dump "$win" | awk '/ id=46359 / {print $1; exit}')
e2e post-message "$diameter" 123 0 -1
items=$(e2e menu-items 5000 --close | tr -d '\r')
grep -qx 'Zugehörige Felder löschen' <<<"$items" &&
  e2e_fail "the diameter field has the paired item"
e2e post-message "$field" 123 0 -1
e2e menu-items 5000 --close >/dev/null
e2e_script <<SCRIPT
command $win 457
expect-text $win 46357 "0"
expect-text $win 46361 "0"
set-text $win 46359 "50"
set-text $win 46361 "2,94"
click $win 46362
expect-text $win 46357 " 2.000"
expect-text $win 46369 "46.000"
SCRIPT

# Mode 1: the diameter to be turned gives offset and thickness.
e2e_script <<SCRIPT
click $win 46370
expect-text $win 46356 "Offset e (berechnet) mm"
expect-text $win 46368 "Zu drehender Durchmesser mm"
expect-text $win 46357 " 0.000"
set-text $win 46369 "46"
click $win 46362
expect-text $win 46357 " 2.000"
expect-text $win 46361 " 2.940"
expect-text $win 46367 "0.0025"
SCRIPT

# "Bericht" writes the report anew and shows it in Notepad.
e2e click "$win" 46363
notepad=$(e2e wait-visible Notepad '*' 15000)
e2e close "$notepad"
reports=("$E2E_DATA"/AMDWS/AMDWS\ Report_*.txt)
[ "${#reports[@]}" -ge 2 ] || e2e_fail "no report written for Notepad"

# To the cut-to-length window and back: the inputs and the mode are there
# again; the offset and thickness computed last come back as 0.
e2e command "$win" 354
e2e expect-count '#32770' "$title" 0 10000
gal=$(e2e wait-visible '#32770' 'Material ablängen' 10000)
e2e command "$gal" 596
win=$(e2e wait-visible '#32770' "$title" 10000)
e2e_script <<SCRIPT
expect-text $win 46359 "50.000"
expect-text $win 46357 " 0.000"
expect-text $win 46361 " 0.000"
expect-text $win 46356 "Offset e (berechnet) mm"
SCRIPT

e2e_script <<SCRIPT
click $win 46365
expect-msgbox 5000 "Frage" "Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e expect-reg "$E2E_STARTUP_KEY" StartupPage REG_DWORD 130
e2e_pass
