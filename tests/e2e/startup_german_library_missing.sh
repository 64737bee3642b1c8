#!/usr/bin/env bash
# German chosen (Language 49) but the German library is not installed: the
# program says it cannot load it and goes on with its built-in texts.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
e2e_expect_file "$E2E_SETUP/Lurventiko_Tools_en_us.DLL"
rm -f "$E2E_SETUP/Lurventiko_Tools_de_de.DLL"
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 49

e2e_start
# Boxes with other captions (a missing options file) may come first.
e2e expect-msgbox 15000 'Program Error' "Can't load Lurventiko_de_de.DLL." --dismiss-others
e2e answer-msgbox 1
e2e settle LURVENTIKOTOOLS/Lurventiko_Tools 1000 30000 --dismiss
e2e expect-reg "$E2E_STARTUP_KEY" Language REG_DWORD 49
e2e_pass
