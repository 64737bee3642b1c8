#!/usr/bin/env bash
# A library planted in the working directory under the name of a language
# library is never loaded: the German library is missing from the
# installation folder, the program is started from a folder that holds a
# "Lurventiko_Tools_de_de.DLL" of someone else's (its DllMain would write
# C:\lvt-planted-library-ran.txt), and with German chosen the program says
# that it cannot load the German library and goes on with its built-in
# texts. The same library on PATH is not taken either.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 2
mkdir -p "$E2E_DATA"
cp "$E2E_BUILD/Options.lvt" "$E2E_DATA/Options.lvt"
e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD 49
rm -f "$E2E_SETUP/Lurventiko_Tools_de_de.DLL"

work=$WINEPREFIX/drive_c/users/Public/Downloads
onpath=$WINEPREFIX/drive_c/planted-on-path
mkdir -p "$work" "$onpath"
cp "$E2E_BUILD/lvt_e2e_planted.dll" "$work/Lurventiko_Tools_de_de.DLL"
cp "$E2E_BUILD/lvt_e2e_planted.dll" "$onpath/Lurventiko_Tools_de_de.DLL"
marker=$WINEPREFIX/drive_c/lvt-planted-library-ran.txt

# The check itself works: loaded by any program, the library leaves its marker.
wine regsvr32 /s 'C:\planted-on-path\Lurventiko_Tools_de_de.DLL' </dev/null >/dev/null 2>&1 || true
[ -e "$marker" ] || e2e_fail "the planted library leaves no marker when it is loaded"
rm -f "$marker"

export WINEPATH='C:\planted-on-path'
e2e_start_exe "$work" "$E2E_EXE_WIN"
unset WINEPATH
e2e expect-msgbox 20000 'Program Error' "Can't load Lurventiko_de_de.DLL."
e2e answer-msgbox 1
e2e settle LURVENTIKOTOOLS/Lurventiko_Tools 1000 30000 --dismiss
[ ! -e "$marker" ] || e2e_fail "the planted library was loaded and ran"
e2e_pass
