#!/usr/bin/env bash
# First start after an installation with no start-up key: the eight start-up
# values appear with their defaults, the data folder gets all its sub-folders,
# the first-start marker moves on, and the hidden main window sits at (100, 100).
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_install 1
e2e expect-no-reg "$E2E_STARTUP_KEY" Language

e2e_start
e2e wait-window LURVENTIKOTOOLS Lurventiko_Tools 15000 >/dev/null
# Boxes of later start-up steps (a missing options file) are not this test's subject.
e2e settle LURVENTIKOTOOLS/Lurventiko_Tools 1000 30000 --dismiss

appdata=$(e2e shell-folder common-appdata)
e2e_script <<SCRIPT
expect-reg "$E2E_STARTUP_KEY" MainWindow_Width REG_DWORD 1280
expect-reg "$E2E_STARTUP_KEY" MainWindow_Height REG_DWORD 1024
expect-reg "$E2E_STARTUP_KEY" MainWindow_Pos_X REG_DWORD 100
expect-reg "$E2E_STARTUP_KEY" MainWindow_Pos_Y REG_DWORD 100
expect-reg "$E2E_STARTUP_KEY" Language REG_DWORD 44
expect-reg "$E2E_STARTUP_KEY" StartupPage REG_DWORD 120
expect-reg "$E2E_STARTUP_KEY" OptionsPath REG_SZ "$appdata\\Nevrakon\\Lurventiko Tools\\"
expect-reg "$E2E_STARTUP_KEY" SetupDirLVT64 REG_SZ "$LVT_SETUP_DIR_WIN"
expect-reg "HKLM\\SOFTWARE\\Nevrakon" $LVT_MARKER_NAME REG_DWORD 2
SCRIPT
count=$(e2e reg-list "$E2E_STARTUP_KEY" | wc -l)
e2e_expect_eq "$count" 8 "number of start-up values"

for sub in KSM RS232 SDR PSH AMDWS BTB FLA MIC STFT TA SLN TDW ToolsDatabase GAL \
  CustomCalculations CustomCalculations/32 CustomCalculations/64 \
  ToolsDatabase/Machine0{0,1,2,3,4,5,6,7,8,9}; do
  e2e_expect_dir "$E2E_DATA/$sub"
done

rect=$(e2e get-rect LURVENTIKOTOOLS/Lurventiko_Tools)
e2e_expect_eq "${rect% * *}" "100 100" "main window left and top"
e2e expect-hidden LURVENTIKOTOOLS/Lurventiko_Tools
e2e_screenshot started
e2e_pass
