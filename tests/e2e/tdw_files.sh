#!/usr/bin/env bash
# Tool database files through the program's own file dialogs (English
# library): two tools get their data in the tool data dialog, tool 1 a
# picture chosen with "Choose" and copied into the database folder, tool 2
# one left where it is; "Export" writes tools.lvwz with both pictures beside
# it; the tools are deleted and a picture removed; "Import" brings both tools
# back with their pictures in the database folder. A crafted file whose
# picture is named ..\..\Options.lvt cannot reach the options file, and a
# file cut short keeps the tools and says so.
#   E2E_TDW_LANGUAGE=49 runs it with the German library (for screenshots).
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
mkdir -p "$E2E_DATA/ToolsDatabase/Machine00"
cp "$E2E_BUILD/Options.lvt" "$E2E_DATA/"
pics=$WINEPREFIX/drive_c/pics out=$WINEPREFIX/drive_c/export
mkdir -p "$pics" "$out"
cp "$E2E_BUILD/generated/sketches/902_sine_bar.png" "$pics/mill.png"
cp "$E2E_BUILD/generated/sketches/903_flange_round_one_circle.png" "$pics/drill.png"
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD "${E2E_TDW_LANGUAGE:-44}"
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 134

if [ "${E2E_TDW_LANGUAGE:-44}" = 49 ]; then
  window_title='Werkzeugdaten verwalten' dialog_title='Werkzeugdaten' question='Frage'
  error='Fehler' copy_picture='Soll das Bild in das Datenbankverzeichnis kopiert werden (empfohlen)?'
else
  window_title='Manage tool data' dialog_title='Tool data' question='Question' error='Error'
  copy_picture='Copy the picture into the database folder (recommended)?'
fi
database='C:\ProgramData\Nevrakon\Lurventiko Tools\ToolsDatabase\Machine00'

source "$(dirname "$0")/tdw_lib.bash"
start_tdw

# Tool 1 with a picture copied into the database folder.
open_tool 1
e2e_script <<SCRIPT
set-text $dlg 46857 "T01 M06"
set-text $dlg 46859 "End mill D10 Z4 with a description long enough for a second line"
set-text $dlg 46889 "10"
set-text $dlg 46865 "75.5"
click $dlg 46900
SCRIPT
file_dialog Open 'C:\pics\mill.png'
e2e_script <<SCRIPT
expect-msgbox 10000 "$question" "$copy_picture"
answer-msgbox 6
expect-text $dlg 46895 "$database\\mill.png"
click $dlg 46899
sleep 500
SCRIPT
e2e_expect_file "$E2E_DATA/ToolsDatabase/Machine00/mill.png"
e2e_screenshot tool_data_dialog
e2e click "$dlg" 46898
e2e wait-gone "$dlg" 10000

# Tool 2 with a picture left where it is.
open_tool 2
e2e_script <<SCRIPT
set-text $dlg 46857 "T02 M06"
set-text $dlg 46859 "Twist drill D6.8"
set-text $dlg 46889 "6.8"
click $dlg 46900
SCRIPT
file_dialog Open 'C:\pics\drill.png'
e2e_script <<SCRIPT
expect-msgbox 10000 "$question" "$copy_picture"
answer-msgbox 7
expect-text $dlg 46895 "C:\\pics\\drill.png"
click $dlg 46898
SCRIPT
e2e wait-gone "$dlg" 10000
e2e_screenshot tool_database_window

# Export with the pictures.
more 46762
file_dialog 'Save As' 'C:\export\tools.lvwz'
e2e_script <<SCRIPT
wait-msgbox 10000
answer-msgbox 6
SCRIPT
e2e settle "$tdw" 500 20000
e2e_expect_file "$out/tools.lvwz"
cmp -s "$out/mill.png" "$pics/mill.png" || e2e_fail "mill.png not exported"
cmp -s "$out/drill.png" "$pics/drill.png" || e2e_fail "drill.png not exported"
[ "$(iconv -f UTF-16LE -t UTF-8 "$out/tools.lvwz" | cut -d'|' -f1 | tr '\n' ,)" = 'T01 M06 ,T02 M06 ,' ] ||
  e2e_fail "tools.lvwz does not hold tools 1 and 2"

# Delete both, remove the picture from the database folder, import.
delete_tool 1
delete_tool 2
rm "$E2E_DATA/ToolsDatabase/Machine00/mill.png"
more 46761
file_dialog Open 'C:\export\tools.lvwz'
e2e_script <<SCRIPT
wait-msgbox 10000
answer-msgbox 6
SCRIPT
e2e settle "$tdw" 500 20000
select_tool 1
e2e expect-text "$tdw" 46763 "T01 M06"
select_tool 2
e2e expect-text "$tdw" 46763 "T02 M06"
cmp -s "$E2E_DATA/ToolsDatabase/Machine00/mill.png" "$pics/mill.png" || e2e_fail "mill.png not imported"
cmp -s "$E2E_DATA/ToolsDatabase/Machine00/drill.png" "$pics/drill.png" || e2e_fail "drill.png not imported"
e2e click "$tdw" 46767
dlg=$(tool_dialog)
e2e_script <<SCRIPT
expect-text $dlg 46895 "$database\\drill.png"
click $dlg 46897
SCRIPT
e2e wait-gone "$dlg" 10000

# A crafted picture name lands in the database folder, not on the options file.
crafted=$out/crafted
mkdir -p "$crafted"
head -c 300 /dev/urandom >"$crafted/Options.lvt"
printf 'T09 M06 | crafted | | | | ..\\..\\Options.lvt | | | 0 | 1 | 1 | 0 | 0 | 0 | 2 | 0 | 0 | 0 | 0 | 0 | 0 | 0;\n' |
  iconv -f UTF-8 -t UTF-16LE >"$crafted/crafted.lvwz"
more 46761
file_dialog Open 'C:\export\crafted\crafted.lvwz'
e2e_script <<SCRIPT
wait-msgbox 10000
answer-msgbox 6
SCRIPT
e2e settle "$tdw" 500 20000 --dismiss
select_tool 1
e2e expect-text "$tdw" 46763 "T09 M06"
cmp -s "$E2E_DATA/ToolsDatabase/Machine00/Options.lvt" "$crafted/Options.lvt" ||
  e2e_fail "the crafted picture is not in the database folder"
! cmp -s "$E2E_DATA/Options.lvt" "$crafted/Options.lvt" || e2e_fail "the options file was overwritten"
tool=$E2E_BUILD/native-tools/lvt-options
[ -x "$tool" ] || e2e_fail "no $tool"
"$tool" dump "$E2E_DATA/Options.lvt" >"$E2E_DIR/options.txt" || e2e_fail "Options.lvt unreadable"
grep -q 'T09 M06"' "$E2E_DIR/options.txt" || e2e_fail "the imported tool is not in Options.lvt"

# A file cut in the middle of its line keeps the tools and says so.
iconv -f UTF-16LE -t UTF-8 "$out/tools.lvwz" | head -c 40 | iconv -f UTF-8 -t UTF-16LE >"$out/cut.lvwz"
options_before=$(md5sum <"$E2E_DATA/Options.lvt")
more 46761
file_dialog Open 'C:\export\cut.lvwz'
e2e wait-msgbox 10000 >"$E2E_DIR/cut_message.txt"
grep -qF "$error" "$E2E_DIR/cut_message.txt" || e2e_fail "no error message about the damaged file"
[ "${E2E_TDW_LANGUAGE:-44}" = 49 ] || grep -qF '(line 1)' "$E2E_DIR/cut_message.txt" ||
  e2e_fail "the message does not name the damaged line: $(cat "$E2E_DIR/cut_message.txt")"
e2e answer-msgbox 1
e2e settle "$tdw" 500 20000
e2e expect-text "$tdw" 46763 "T09 M06"

e2e_pass
