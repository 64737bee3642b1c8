#!/usr/bin/env bash
# In German (library): English chosen on the general page takes effect when
# the sheet has closed with OK: the main window loads the English library,
# keeps the language in the start-up key, and the cutting-data window shows
# its texts in English without a restart.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/options_dialog.bash"
e2e_begin "$@"
opts_prepare 49
e2e_start
opts_sdr_window 'Schnittdatenberechnung'
opts_open "$sdr" 'Lurventiko Tools 2025 Optionen'
opts_page "$sheet" 0
opts_choose "$page" 46171 1
e2e expect-text "$page" 46171 "Englisch"
e2e expect-text "$sdr" - "Schnittdatenberechnung"
e2e click "$sheet" "$ID_OK"
e2e wait-gone "$sheet" 10000
e2e_script <<SCRIPT
expect-text $sdr - "Cutting data" 5000
expect-text $sdr 45606 "Diameter D mm"
SCRIPT
e2e expect-reg "$E2E_STARTUP_KEY" Language REG_DWORD 44
e2e_pass
