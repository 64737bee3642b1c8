#!/usr/bin/env bash
# The real installation path: the package is installed with msiexec (files,
# installer values, Start-menu shortcut), the first start takes the default
# options and moves the first-start marker on, a setting is changed, a package
# of a higher version replaces the installed one, the setting is still there
# and the first-start work is not done again, and the uninstall removes the
# program files and the installer's values but keeps the user's data folder.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
msi=$E2E_BUILD/installer/LurventikoTools_Setupx64.msi
[ -f "$msi" ] || e2e_fail "no $msi: build the target lvt_msi (needs wixl and msitools)"
LVT_OPTIONS_TOOL=$E2E_BUILD/native-tools/lvt-options
[ -x "$LVT_OPTIONS_TOOL" ] || e2e_fail "no $LVT_OPTIONS_TOOL"

# The same program as a package of a higher version, built while the first
# one is installed and used.
cp "$msi" "$WINEPREFIX/drive_c/lvt_setup_9699.msi"
"$(dirname "$0")/../../installer/build-msi" "$E2E_BUILD" 25.0.9700 \
  "$WINEPREFIX/drive_c/lvt_setup_9700.msi" >"$E2E_DIR/build-msi.log" 2>&1 &
newer_pid=$!
E2E_BG_PIDS+=("$newer_pid")
product_code() { msiinfo export "$1" Property | tr -d '\r' | awk '$1 == "ProductCode" { print $2 }'; }
old_code=$(product_code "$WINEPREFIX/drive_c/lvt_setup_9699.msi")
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
installed() { wine reg query "$uninstall_key\\$1" >/dev/null 2>&1; }

msiexec_run() {
  local rc=0
  wine msiexec "$@" /qn </dev/null >>"$E2E_DIR/msiexec.log" 2>&1 || rc=$?
  e2e_expect_eq "$rc" 0 "exit code of msiexec $1"
}

# ---------------------------------------------------------------- install
msiexec_run /i 'C:\lvt_setup_9699.msi'
e2e_log "installed 25.0.9699"
for f in Lurventiko_Tools64.exe Lurventiko_Tools_de_de.DLL Lurventiko_Tools_en_us.DLL Options.lvt; do
  e2e_expect_file "$E2E_SETUP/$f"
done
cmp -s "$E2E_BUILD/Lurventiko_Tools64.exe" "$E2E_SETUP/Lurventiko_Tools64.exe" ||
  e2e_fail "the installed program is not the built one"
e2e_script <<SCRIPT
expect-reg "HKCU\\SOFTWARE\\Nevrakon" SetupDirLVT64 REG_SZ "$LVT_SETUP_DIR_WIN"
expect-reg "HKLM\\SOFTWARE\\Nevrakon" $LVT_MARKER_NAME REG_DWORD 1
SCRIPT
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Lurventiko Tools/Lurventiko Tools.lnk' | head -1)
[ -n "$shortcut" ] || e2e_fail "no Start-menu shortcut"
installed "$old_code" || e2e_fail "25.0.9699 is not registered as installed"

# ---------------------------------------------------------------- first start
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 44
e2e_start
opts_sdr_window 'Cutting data'
e2e expect-reg "HKLM\\SOFTWARE\\Nevrakon" $LVT_MARKER_NAME REG_DWORD 2
e2e_expect_file "$E2E_DATA/Options.lvt"

# A setting: the speed steps of the first machine.
opts_open "$sdr" "$OPTIONS_TITLE_EN"
opts_page "$sheet" 1
e2e_script <<SCRIPT
set-text $page 46107 "1400; 2000; 710"
command $page 46107 $EN_CHANGE
click $sheet $ID_APPLY
expect-text $page 46107 "710.0; 1400.0; 2000.0" 5000
SCRIPT
e2e settle "$sheet" 300 10000
e2e click "$sheet" "$ID_OK"
e2e wait-gone "$sheet" 10000
opts_dump | grep -qx 'SpindleSpeeds = 710; 1400; 2000' || e2e_fail "the speeds were not saved"

quit_program() {
  e2e click "$sdr" 45632 # "Exit"
  e2e wait-msgbox 10000 >/dev/null
  e2e answer-msgbox 6
  e2e_wait_exit "$E2E_APP_PID" 15
}
quit_program

# ---------------------------------------------------------------- upgrade
wait "$newer_pid" || e2e_fail "cannot build the package of version 25.0.9700: $(cat "$E2E_DIR/build-msi.log")"
new_code=$(product_code "$WINEPREFIX/drive_c/lvt_setup_9700.msi")
[ "$new_code" != "$old_code" ] || e2e_fail "both packages have the product code $old_code"
msiexec_run /i 'C:\lvt_setup_9700.msi'
e2e_log "upgraded to 25.0.9700"
installed "$new_code" || e2e_fail "25.0.9700 is not registered as installed"
installed "$old_code" && e2e_fail "25.0.9699 is still registered beside 25.0.9700"
e2e_expect_file "$E2E_SETUP/Lurventiko_Tools64.exe"
e2e_script <<SCRIPT
expect-reg "HKCU\\SOFTWARE\\Nevrakon" SetupDirLVT64 REG_SZ "$LVT_SETUP_DIR_WIN"
expect-no-reg "HKLM\\SOFTWARE\\Nevrakon" $LVT_MARKER_NAME
SCRIPT

e2e_start
opts_sdr_window 'Cutting data'
opts_dump | grep -qx 'SpindleSpeeds = 710; 1400; 2000' ||
  e2e_fail "the upgrade lost the changed speeds"
# The first-start work (default file, ".sav" copy of the user's) ran once only.
sav=$(find "$E2E_DATA" -maxdepth 1 -name 'Options*.sav' | wc -l)
e2e_expect_eq "$sav" 0 "copies of the options file made by a first start"
e2e expect-no-reg "HKLM\\SOFTWARE\\Nevrakon" $LVT_MARKER_NAME
quit_program

# ---------------------------------------------------------------- uninstall
msiexec_run /x 'C:\lvt_setup_9700.msi'
e2e_log "uninstalled"
[ -e "$E2E_SETUP/Lurventiko_Tools64.exe" ] && e2e_fail "the program is still installed"
[ -e "$E2E_SETUP/Options.lvt" ] && e2e_fail "the default options file is still installed"
[ -e "$shortcut" ] && e2e_fail "the Start-menu shortcut is still there"
installed "$new_code" && e2e_fail "25.0.9700 is still registered"
e2e_script <<SCRIPT
expect-no-reg "HKCU\\SOFTWARE\\Nevrakon" SetupDirLVT64
expect-no-reg "HKLM\\SOFTWARE\\Nevrakon" $LVT_MARKER_NAME
SCRIPT
e2e_expect_file "$E2E_DATA/Options.lvt"
opts_dump | grep -qx 'SpindleSpeeds = 710; 1400; 2000' ||
  e2e_fail "the uninstall touched the user's options"
e2e_pass
