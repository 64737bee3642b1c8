#!/usr/bin/env bash
# The customer calculations library (settings: calculation level 2): the
# program loads Lurventiko_Tools_Calculations_NV_64.dll from
# CustomCalculations\64 of the data folder and calls ShowCalculationsDialog_NV,
# whose window shows two AppState fields it read; once that folder is open
# to every user the library is refused with a message that says why (and no
# second one), and
# the window the user came from stays.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sdr_language.bash"
e2e_begin "$@"
sdr_lang_prepare 49
tool=$E2E_BUILD/native-tools/lvt-options
[ -x "$tool" ] || e2e_fail "no $tool"
"$tool" dump "$E2E_BUILD/Options.lvt" | sed 's/^CalculationLevel = 1$/CalculationLevel = 2/' \
  >"$E2E_DIR/options-level2.txt"
"$tool" build "$E2E_DIR/options-level2.txt" "$E2E_DATA/Options.lvt" >/dev/null ||
  e2e_fail "cannot build the level-2 settings"
e2e reg-set "$E2E_STARTUP_KEY" StartupPage REG_DWORD 128
e2e_start
sln=$(e2e_first_window 'Sinuslineal')

# The start-up made the folder; the customer's library goes into it.
custom=$E2E_DATA/CustomCalculations/64
[ -d "$custom" ] || e2e_fail "no CustomCalculations\\64 folder"
cp "$E2E_BUILD/Lurventiko_Tools_Calculations_NV_64.dll" "$custom/"
chmod 755 "$custom"
chmod 644 "$custom/Lurventiko_Tools_Calculations_NV_64.dll"

e2e command "$sln" 313
nv=$(e2e wait-visible '#32770' 'Customer calculations' 10000)
fields=$(e2e get-text "$nv" 1000)
[[ $fields =~ ^RequestingWindowCode=128\ MainWindowRect\.left=-?[0-9]+$ ]] ||
  e2e_fail "the customer library read: $fields"
e2e_expect_eq "$(e2e count-windows '#32770' 'Sinuslineal')" 0 "sine-bar windows after the switch"

e2e_script <<'SCRIPT'
post-message LURVENTIKOTOOLS/* 2168 0 0
expect-msgbox 5000 "Frage" "Lurventiko Tools beenden?"
answer-msgbox 6
SCRIPT
e2e_wait_exit "$E2E_APP_PID" 15

# Every user may now write to the folder (Wine keeps the access list of a
# file as its Unix mode): the library is not loaded.
chmod 777 "$custom"
e2e_start
sln=$(e2e_first_window 'Sinuslineal')
e2e command "$sln" 313
e2e expect-msgbox 10000 "Fehler" "Die kundenspezifische Berechnungsbibliothek wird nicht geladen: ihre Datei oder ihr Ordner kann von jedem Benutzer geändert werden. Nur Administratoren dürfen dort schreiben."
e2e answer-msgbox 1
e2e expect-no-msgbox 1500
e2e settle "$sln" 500 10000
e2e_expect_eq "$(e2e count-windows '#32770' 'Customer calculations')" 0 "customer windows"
e2e_expect_eq "$(e2e count-windows '#32770' 'Sinuslineal')" 1 "the sine-bar window stays"
e2e_pass
