#!/usr/bin/env bash
# The tool database from start to end with the English library: the program
# starts on the tool database window; tool 5 gets its data and picture in the
# tool data dialog and is saved; a range paste fills tools 6 to 30 with
# copies; "*Erm" hands tool 5 to the cutting-data window, whose theoretical
# values come back into the same tool; the options file holds the tools.
#   E2E_TDW_LANGUAGE=49 runs it with the German library (for screenshots).
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
mkdir -p "$E2E_DATA/ToolsDatabase/Machine00"
cp "$E2E_BUILD/Options.lvt" "$E2E_DATA/"
cp "$E2E_BUILD/generated/sketches/902_sine_bar.png" "$E2E_DATA/ToolsDatabase/Machine00/t5.png"
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD "${E2E_TDW_LANGUAGE:-44}"
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 134
options_before=$(md5sum <"$E2E_DATA/Options.lvt")

if [ "${E2E_TDW_LANGUAGE:-44}" = 49 ]; then
  window_title='Werkzeugdaten verwalten' dialog_title='Werkzeugdaten'
  sdr_title='Schnittdatenberechnung'
else
  window_title='Manage tool data' dialog_title='Tool data' sdr_title='Cutting data'
fi
source "$(dirname "$0")/tdw_lib.bash"
start_tdw

# Tool 5 through the tool data dialog, with its picture shown.
picture='C:\ProgramData\Nevrakon\Lurventiko Tools\ToolsDatabase\Machine00\t5.png'
e2e_script <<SCRIPT
set-text $tdw 46760 "5"
click $tdw 46765
expect-text $tdw 46760 "005"
click $tdw 46767
SCRIPT
dlg=$(tool_dialog)
e2e_script <<SCRIPT
set-text $dlg 46857 "T05 M06"
set-text $dlg 46859 "Schaftfräser D10 Z4"
set-text $dlg 46861 "Hoffmann"
set-text $dlg 46889 "10"
set-text $dlg 46865 "75.5"
set-text $dlg 46873 "4"
set-text $dlg 46875 "120"
set-text $dlg 46879 "0.05"
set-text $dlg 46895 "$picture"
click $dlg 46899
sleep 500
SCRIPT
e2e_screenshot tool_data_dialog
e2e click "$dlg" 46898
e2e wait-gone "$dlg" 10000
e2e_script <<SCRIPT
expect-text $tdw 46763 "T05 M06"
expect-text $tdw 46766 "Schaftfräser D10 Z4"
SCRIPT

# Copy tool 5 into 6 to 30 (empty tools: no question).
e2e_script <<SCRIPT
command $tdw 46805
set-text $tdw 46760 "6"
click $tdw 46765
command $tdw 46808
set-text $tdw 46760 "30"
click $tdw 46765
command $tdw 46809
sleep 500
expect-text $tdw 46763 "T05 M06___!!!"
SCRIPT
e2e_screenshot tool_database_window

# Tool 5 to the cutting-data window and back with the theoretical values.
e2e_script <<SCRIPT
set-text $tdw 46760 "5"
click $tdw 46765
click $tdw 46767
SCRIPT
dlg=$(tool_dialog)
e2e click "$dlg" 46896
sdr=$(e2e wait-visible '#32770' "$sdr_title" 15000)
e2e_script <<SCRIPT
expect-text $sdr 45605 "10.000"
command $sdr 45649
SCRIPT
e2e wait-gone "$sdr" 15000
dlg=$(tool_dialog)
e2e_script <<SCRIPT
expect-text $dlg 46881 "3819.0000"
expect-text $dlg 46875 "120.0000"
expect-text $dlg 46879 "0.0500"
expect-text $dlg 46889 "10.0000"
SCRIPT
e2e click "$dlg" 46898
e2e wait-gone "$dlg" 10000
e2e settle "$(e2e wait-visible '#32770' "$window_title" 10000)" 500 10000
[ "$(md5sum <"$E2E_DATA/Options.lvt")" != "$options_before" ] || e2e_fail "Options.lvt not saved"
# The saved settings hold tool 5 with the values from the cutting-data window.
tool=$E2E_BUILD/native-tools/lvt-options
[ -x "$tool" ] || e2e_fail "no $tool"
"$tool" dump "$E2E_DATA/Options.lvt" >"$E2E_DIR/options.txt" || e2e_fail "Options.lvt unreadable"
grep -q 'T05 M06"' "$E2E_DIR/options.txt" || e2e_fail "tool 5 is not in Options.lvt"
grep -q 'Schaftfräser D10 Z4' "$E2E_DIR/options.txt" || e2e_fail "description not in Options.lvt"
grep -q 'T05 M06___!!!' "$E2E_DIR/options.txt" || e2e_fail "pasted copies not in Options.lvt"
# 0.05 mm per tooth x 4 teeth x 3819 rpm, and per revolution 763.8 / 3819.
for line in 'Tools[4].SpindleSpeed = 3819' 'Tools[4].Feed = 763.8' \
  'Tools[4].FeedPerRevolution = 0.2' 'Tools[4].FeedPerTooth = 0.05'; do
  grep -qxF "$line" "$E2E_DIR/options.txt" || e2e_fail "Options.lvt lacks: $line"
done
e2e_pass
