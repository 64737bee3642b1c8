#!/usr/bin/env bash
# The data folder is refused when its path has a character of code 128 or more:
# the common application-data folder of this prefix is "C:\Gemeinsame Dätän",
# so the computed OptionsPath carries umlauts. The program says so and creates
# no data sub-folder.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2

appdata='C:\Gemeinsame Dätän'
mkdir -p "$WINEPREFIX/drive_c/Gemeinsame Dätän"
e2e reg-set 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
  'Common AppData' REG_EXPAND_SZ "$appdata"
e2e_expect_eq "$(e2e shell-folder common-appdata)" "$appdata" "common application-data folder"

e2e_start
e2e expect-msgbox 15000 '*Fehler' \
  '*Fehler beim Lesen vom Options Pfad. RegistryEintrag überprüfen, oder Setup neu ausführen.'
# The path was written before it was read back and refused.
e2e expect-reg "$E2E_STARTUP_KEY" OptionsPath REG_SZ "$appdata\\Nevrakon\\Lurventiko Tools\\"
e2e answer-msgbox 1
e2e settle LURVENTIKOTOOLS/Lurventiko_Tools 1000 30000 --dismiss

for base in "$WINEPREFIX/drive_c/Gemeinsame Dätän/Nevrakon/Lurventiko Tools" "$E2E_DATA"; do
  for sub in KSM SDR ToolsDatabase CustomCalculations; do
    e2e_expect_no_dir "$base/$sub"
  done
done
e2e_pass
