# Steps shared by the Options dialog scenarios (options_*.sh). Source it after
# lib.sh and e2e_begin.

# Property sheet messages and controls.
PSM_SETCURSEL=1125
PSM_GETCURRENTPAGEHWND=1142
CB_SETCURSEL=334
CBN_SELCHANGE=1
CBN_CLOSEUP=8
# A multi-line edit does not report WM_SETTEXT as a change; typing does.
EN_CHANGE=768
ID_APPLY=12321
ID_OK=1
ID_CANCEL=2
OPTIONS_TITLE_DE='*Lurventiko Tools 2025 Optionen'
OPTIONS_TITLE_EN='Lurventiko Tools 2025 Options'

# The installed program, both language libraries, the installation's default
# settings (machine 0 with the speed steps 40 to 2000 rpm) and the language in
# the start-up key:  opts_prepare LANGUAGE
opts_prepare() {
  e2e_install 2
  mkdir -p "$E2E_DATA"
  cp "$E2E_BUILD/Options.lvt" "$E2E_DATA/Options.lvt"
  e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD "$1"
  LVT_OPTIONS_TOOL=$E2E_BUILD/native-tools/lvt-options
  [ -x "$LVT_OPTIONS_TOOL" ] || e2e_fail "no $LVT_OPTIONS_TOOL"
}

# Waits for the cutting-data window (title substring $1); handle in $sdr.
opts_sdr_window() {
  sdr=$(e2e wait-visible '#32770' "$1" 20000)
  e2e settle "$sdr" 500 20000
}

# "Options" from the window's "Menü" popup (command 156 of the cutting-data
# window), then waits for the sheet titled $2; handle in $sheet.
opts_open() {
  e2e command "$1" 156
  sheet=$(e2e wait-visible '#32770' "$2" 10000)
  e2e settle "$sheet" 300 10000
}

# Shows page $2 (0 general, 1 machine 1, 2 machine 2) of sheet $1; its handle
# in $page.
opts_page() {
  e2e send-message "$1" "$PSM_SETCURSEL" "$2" 0 >/dev/null
  local h
  h=$(e2e send-message "$1" "$PSM_GETCURRENTPAGEHWND" 0 0)
  [ "$h" != 0 ] || e2e_fail "no page $2"
  page=$(printf '0x%x' "$h")
}

# The handle of control $2 of window $1.
opts_control() {
  e2e dump "$1" | awk -v id="id=$2" '$2 == id { print $1; exit }'
}

# Chooses position $3 of combo box $2 on page $1 as the user would.
opts_choose() {
  local combo
  combo=$(opts_control "$1" "$2")
  [ -n "$combo" ] || e2e_fail "no combo box $2"
  e2e send-message "$combo" "$CB_SETCURSEL" "$3" 0 >/dev/null
  e2e command "$1" "$2" "$CBN_SELCHANGE"
  e2e command "$1" "$2" "$CBN_CLOSEUP" # chosen from the opened list
}

# The options file in the text form of lvt-options.
opts_dump() {
  "$LVT_OPTIONS_TOOL" dump "$E2E_DATA/Options.lvt"
}

# Waits for a message box and checks its caption $1 and text $2 (which may
# span lines); its handle in $msgbox.
opts_expect_msgbox() {
  local out rest caption text
  out=$(e2e wait-msgbox 5000 | tr -d '\r')
  msgbox=${out%%$'\n'*}
  rest=${out#*$'\n'}
  caption=${rest%%$'\n'*}
  text=${rest#*$'\n'}
  [ "$caption" == "$1" ] || e2e_fail "message box caption: expected \"$1\", got \"$caption\""
  [ "$text" == "$2" ] || e2e_fail "message box text: expected \"$2\", got \"$text\""
}

# Answers $msgbox with button $1 (1 OK, 6 Yes, 7 No). The program's
# foreground thread taps the Alt key within a second of every message box; a
# tap that lands on the box or on the sheet after the answer leaves that
# window in keyboard menu mode, which a real mouse click ends but a posted
# click does not. So the scenario waits for the tap and then ends menu mode
# as the mouse would (WM_CANCELMODE), on the sheet only while it exists.
WM_CANCELMODE=31
opts_answer() {
  e2e post-message "$msgbox" "$WM_CANCELMODE" 0 0 >/dev/null 2>&1 || true
  e2e answer-msgbox "$1" "$msgbox"
  sleep 1.4
  if e2e window-exists "$sheet" >/dev/null 2>&1; then
    e2e post-message "$sheet" "$WM_CANCELMODE" 0 0
  fi
}
