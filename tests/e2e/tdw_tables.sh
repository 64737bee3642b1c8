#!/usr/bin/env bash
# CSV and LinuxCNC tool tables through the program's own file dialogs
# (English library): tool 1 gets its data in the tool data dialog, goes out
# as a CSV file and as a LinuxCNC table, is deleted and comes back from each.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
mkdir -p "$E2E_DATA/ToolsDatabase/Machine00"
cp "$E2E_BUILD/Options.lvt" "$E2E_DATA/"
out=$WINEPREFIX/drive_c/export
mkdir -p "$out"
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 44
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 134
window_title='Manage tool data' dialog_title='Tool data'
source "$(dirname "$0")/tdw_lib.bash"

start_tdw
open_tool 1
e2e_script <<SCRIPT
set-text $dlg 46857 "T09 M06"
set-text $dlg 46859 "Face mill D50"
set-text $dlg 46889 "50"
set-text $dlg 46865 "60"
click $dlg 46898
SCRIPT
e2e wait-gone "$dlg" 10000
e2e expect-text "$tdw" 46763 "T09 M06"

# CSV and LinuxCNC: out and back once each.
for format in 'csv 46815 46814' 'tbl 46817 46816'; do
  set -- $format
  more "$2"
  file_dialog 'Save As' "C:\\export\\tools.$1"
  [ "$1" = tbl ] || e2e_script <<SCRIPT
wait-msgbox 10000
answer-msgbox 7
SCRIPT
  e2e settle "$tdw" 500 20000
  e2e_expect_file "$out/tools.$1"
  delete_tool 1
  more "$3"
  file_dialog Open "C:\\export\\tools.$1"
  [ "$1" = tbl ] || e2e_script <<SCRIPT
wait-msgbox 10000
answer-msgbox 7
SCRIPT
  e2e settle "$tdw" 500 20000
  select_tool 1
  # A LinuxCNC table carries no NC text: the tool comes back as "T1 M6".
  nc=$(e2e get-text "$tdw" 46763 | tr -d '\r')
  case "$1:$nc" in
  csv:'T09 M06' | tbl:T1*) ;;
  *) e2e_fail "tool 1 came back from tools.$1 as \"$nc\"" ;;
  esac
  e2e expect-text "$tdw" 46766 "Face mill D50"
done
grep -q 'Face mill D50' "$out/tools.csv" || e2e_fail "tools.csv lacks the description"
e2e_pass
