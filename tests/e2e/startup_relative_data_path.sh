#!/usr/bin/env bash
# Without an accepted data folder (the common application-data folder of
# this prefix has umlauts, so the path is refused) the program reads and
# writes no options file at all: started from its installation folder, the
# installer's default "Options.lvt" there stays as it was, and no file
# appears in the working or the installation folder, also after a setting
# has been applied. The user is told once that settings cannot be saved.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
e2e_install 2
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 44
appdata='C:\Gemeinsame Dätän'
mkdir -p "$WINEPREFIX/drive_c/Gemeinsame Dätän"
e2e reg-set 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
  'Common AppData' REG_EXPAND_SZ "$appdata"
cp "$E2E_BUILD/Options.lvt" "$E2E_SETUP/Options.lvt"
(cd "$E2E_SETUP" && find . -type f -exec md5sum {} + | sort) >"$E2E_DIR/setup-before.txt"

e2e_start
told=0
for _ in 1 2 3; do
  out=$(e2e wait-msgbox 20000 | tr -d '\r') || break
  text=${out#*$'\n'}
  text=${text#*$'\n'}
  [ "$text" != 'Without a valid data folder the settings cannot be saved. The program works with empty settings.' ] ||
    told=$((told + 1))
  e2e answer-msgbox 1 "${out%%$'\n'*}"
done
e2e settle LURVENTIKOTOOLS/Lurventiko_Tools 1000 30000 --dismiss
e2e_expect_eq "$told" 1 "messages that settings cannot be saved"

opts_sdr_window 'Cutting data'
opts_open "$sdr" "$OPTIONS_TITLE_EN"
opts_page "$sheet" 0
e2e click "$page" 46199
e2e settle "$sheet" 300 5000
e2e click "$sheet" "$ID_APPLY"
e2e settle "$sheet" 500 10000
e2e expect-no-msgbox 1500
e2e click "$sheet" "$ID_OK"
e2e wait-gone "$sheet" 10000

(cd "$E2E_SETUP" && find . -type f -exec md5sum {} + | sort) >"$E2E_DIR/setup-after.txt"
diff "$E2E_DIR/setup-before.txt" "$E2E_DIR/setup-after.txt" >&2 ||
  e2e_fail "files in the installation (working) folder changed"
[ -z "$(find "$WINEPREFIX/drive_c/Gemeinsame Dätän" -type f)" ] ||
  e2e_fail "a file was written below the refused data folder"
e2e_pass
