#!/usr/bin/env bash
# Flanges from start to end with the built-in German texts (no language
# library installed, German chosen): the program starts on the flange window;
# a round flange without pitch or angle is refused with a message; with 6
# holes of 10 mm and counterbores of 16 mm on a pitch circle of 100 mm and no
# outer diameter it gives the pitch 50.00 and the outer diameter 118.00;
# "*Vorschau" widens the window by the preview; "*DXF
# erstellen" goes through the save dialog to a millimetre DXF file that ezdxf
# reads with exactly the outline, bore, holes and counterbores; cancelling the
# dialog or choosing "All Files (*.*)" writes nothing; "*Bericht" names the
# file and lists the holes; asking the calculations plug-in for the pitch
# keeps the window, as the plug-in is not installed; the same holes on a
# square flange of side 120 with the bottom-left corner as origin go out in
# inch, shifted by half the side; the inputs come back after a visit to the
# cut-to-length window.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
rm -f "$E2E_SETUP"/Lurventiko_Tools_*.DLL
# Nor the calculations library: the pitch cannot be asked for.
rm -f "$E2E_SETUP"/Lurventiko_Tools_Calculations_Common_64.dll
e2e_default_options
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 49
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 126

# ezdxf reads the files back: a reader that is not the writer.
py=
for candidate in ${LVT_PYTHON:-} python3 /usr/bin/python3; do
  if "$candidate" "$E2E_ROOT/tests/design/check_dxf.py" --probe >/dev/null 2>&1; then
    py=$candidate
    break
  fi
done
[ -n "$py" ] || e2e_fail "no Python with ezdxf (apt-get install python3-ezdxf)"
# check_dxf FILE: the expected entities on standard input.
check_dxf() {
  cat >"$E2E_DIR/expected.txt"
  "$py" "$E2E_ROOT/tests/design/check_dxf.py" "$1" "$E2E_DIR/expected.txt" ||
    e2e_fail "ezdxf finds $1 other than expected"
}

dxf_dir=$WINEPREFIX/drive_c/dxf
mkdir -p "$dxf_dir"

title='*Flansche'
start_program() {
  e2e_start
  e2e_dismiss_missing_languages
  fla=$(e2e_first_window "$title")
}

# shown ID: "visible" or "hidden" as the dump lists the control.
shown() {
  e2e dump "$fla" | tr -d '\r' | awk -v id="id=$1" '$2 == id {print $4; exit}'
}
width() {
  e2e get-rect "$fla" | tr -d '\r' | awk '{print $3 - $1}'
}

# save_dxf NAME [FILTER]: "*DXF erstellen", then the save dialog with the
# file name and the 0-based entry of the type list; OK by IDOK.
save_dxf() {
  e2e click "$fla" 46528
  local dlg edit combo
  dlg=$(e2e wait-visible '#32770' 'Save As' 40000) # a file dialog can be slow to come on a loaded machine
  edit=$(e2e dump "$dlg" | tr -d '\r' | awk '$2 == "id=1148" && $3 == "class=Edit" {print $1}')
  combo=$(e2e dump "$dlg" | tr -d '\r' | awk '$2 == "id=1136" {print $1}')
  [ -n "$edit" ] && [ -n "$combo" ] || e2e_fail "the save dialog has no name field or type list"
  if [ -n "${2:-}" ]; then
    # As a choice with the mouse: the selection, CBN_SELCHANGE, CBN_SELENDOK
    # (the dialog takes the filter index from the last one).
    e2e send-message "$combo" 0x14E "$2" 0 >/dev/null
    e2e command "$dlg" 1136 1
    e2e command "$dlg" 1136 9
  fi
  e2e set-text "$edit" - "$1"
  e2e command "$dlg" 1
  e2e expect-count '#32770' 'Save As' 0 10000
  e2e settle "$fla" 300 10000
}

# The newest report of the FLA folder as UTF-8 lines.
newest_report() {
  local report
  report=$(ls -t "$E2E_DATA"/FLA/FLA\ Report_*.txt | head -n 1)
  [ -n "$report" ] || e2e_fail "no report in the FLA folder"
  iconv -f CP1252 -t UTF-8 "$report" | tr -d '\n' | tr '\r' '\n' >"$E2E_DIR/report.txt"
}
row() { printf 'P%04d X: %8.3f  / Y: %8.3f' "$1" "$2" "$3"; }

start_program

# A round flange with one hole circle. Leaving the count field would fill
# the angle; typed by the driver, it is missing at first and named in a
# message, then typed too.
e2e_script <<SCRIPT
expect-text $fla 46530 "*Flansch, rund, 1 Lochkreis"
set-text $fla 46507 "6"
set-text $fla 46515 "100"
set-text $fla 46509 "10"
click $fla 46526
expect-msgbox 10000 "*Error" "*Lochkreis A: Bohrungs-Stich oder Winkel angeben."
answer-msgbox 1
set-text $fla 46558 "60"
set-text $fla 46511 "16"
click $fla 46526
expect-text $fla 46552 " 50.00"
expect-text $fla 46534 "118.00"
SCRIPT
e2e expect-no-msgbox 300

# The preview: the window grows by 420 pixels and shows it.
e2e_expect_eq "$(shown 46569)" hidden "preview before \"*Vorschau\""
before=$(width)
e2e click "$fla" 46564
e2e settle "$fla" 300 10000
e2e_expect_eq "$(shown 46569)" visible "preview after \"*Vorschau\""
e2e_expect_eq "$(width)" $((before + 420)) "window width with the preview"
e2e_screenshot fla_round_preview

# Millimetre DXF: header, the bore (radius 0) and the outline, six holes
# clockwise from the top, then their counterbores.
save_dxf 'C:\dxf\round.dxf'
e2e_expect_file "$dxf_dir/round.dxf"
holes=("0 50" "43.301 25" "43.301 -25" "0 -50" "-43.301 -25" "-43.301 25")
{
  echo "ACADVER AC1009"
  echo "INSUNITS 4"
  echo "CIRCLE 0 0 0"
  echo "CIRCLE 0 0 59"
  for h in "${holes[@]}"; do echo "CIRCLE $h 5"; done
  for h in "${holes[@]}"; do echo "CIRCLE $h 8"; done
} | check_dxf "$dxf_dir/round.dxf"

# Cancel, and "All Files (*.*)": nothing written, nothing said.
e2e click "$fla" 46528
dlg=$(e2e wait-visible '#32770' 'Save As' 40000) # a file dialog can be slow to come on a loaded machine
e2e command "$dlg" 2
e2e expect-count '#32770' 'Save As' 0 10000
save_dxf 'C:\dxf\all_files.dxf' 2
e2e expect-no-msgbox 300
[ ! -e "$dxf_dir/all_files.dxf" ] || e2e_fail "a file was written for \"All Files (*.*)\""
e2e_expect_eq "$(ls "$dxf_dir")" round.dxf "files in the DXF folder"

# "*Bericht": the last DXF file and the holes, point 1 the flange centre.
e2e click "$fla" 46527
notepad=$(e2e wait-visible Notepad '*' 15000)
e2e close "$notepad"
newest_report
e2e_expect_line "*Flansche"
e2e_expect_line '*DXF-Datei: C:\dxf\round.dxf'
e2e_expect_line "$(row 1 0 0)"
e2e_expect_line "$(row 2 0 50)"
e2e_expect_line "$(row 3 43.301 25)"
e2e_expect_line "$(row 7 -43.301 25)"

# "*Erm." beside the pitch asks the calculations plug-in, which this
# installation does not have: the user is told, and the window stays as it was.
e2e_script <<SCRIPT
click $fla 46562
expect-msgbox 10000 "*Berechnungen" "*Diese Funktion ist nicht verfügbar."
answer-msgbox 1
expect-text $fla 46507 "6"
expect-text $fla 46552 " 50.00"
SCRIPT
e2e expect-visible "$fla"

# The same holes on a square flange of side 120 without counterbores,
# origin in the bottom-left corner (choosing it recalculates).
combo=$(e2e dump "$fla" | tr -d '\r' | awk '$2 == "id=46530" {print $1}')
e2e send-message "$combo" 0x14E 4 0 >/dev/null
e2e command "$fla" 46530 1
e2e_script <<SCRIPT
expect-text $fla 46530 "*Flansch, quadratisch, 1 Lochkreis"
set-text $fla 46534 "120"
set-text $fla 46511 "0"
click $fla 46545
SCRIPT
e2e settle "$fla" 300 10000
e2e expect-no-msgbox 300
e2e_expect_eq "$(shown 46545)" visible "bottom-left corner button of the square"
e2e_screenshot fla_square_preview
newest_report
e2e_expect_line "$(row 1 60 60)"
e2e_expect_line "$(row 2 60 110)"
e2e_expect_line "$(row 3 103.301 85)"

# In inch (second entry of the type list): the outline from the corner,
# every value divided by 25.400051.
save_dxf 'C:\dxf\square_inch.dxf' 1
"$py" - "${holes[@]}" >"$E2E_DIR/square_inch.txt" <<'PY'
import sys
inch = lambda mm: round(mm / 25.400051, 5)
h = inch(60)
print('ACADVER AC1009\nINSUNITS 1\nTOLERANCE 0.0011')
corners = [(h, h), (h, -h), (-h, -h), (-h, h)]
for i in range(4):
    (x1, y1), (x2, y2) = corners[i], corners[(i + 1) % 4]
    print(f'LINE {x1 + h} {y1 + h} {x2 + h} {y2 + h}')
print(f'CIRCLE {h} {h} 0')
for arg in sys.argv[1:]:
    x, y = (float(v) for v in arg.split())
    print(f'CIRCLE {inch(x) + h} {inch(y) + h} {inch(5)}')
PY
check_dxf "$dxf_dir/square_inch.dxf" <"$E2E_DIR/square_inch.txt"

# To the cut-to-length window and back: the square type, its inputs, the
# origin (point 1 is the flange centre from the bottom-left corner) and the
# last DXF file come back.
e2e command "$fla" 275
e2e expect-count '#32770' "$title" 0 10000
gal=$(e2e wait-visible '#32770' '*Material Genau-ablängen / abstechen' 10000)
e2e command "$gal" 593
fla=$(e2e wait-visible '#32770' "$title" 10000)
e2e settle "$fla" 300 10000
e2e_script <<SCRIPT
expect-text $fla 46530 "*Flansch, quadratisch, 1 Lochkreis"
expect-text $fla 46534 "120.00"
expect-text $fla 46507 "6"
click $fla 46526
SCRIPT
e2e settle "$fla" 300 10000
newest_report
e2e_expect_line "$(row 1 60 60)"
e2e_expect_line '*DXF-Datei: C:\dxf\square_inch.dxf'
e2e_script <<SCRIPT
click $fla 46561
expect-msgbox 5000 "*Frage" "*Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15
e2e_pass
