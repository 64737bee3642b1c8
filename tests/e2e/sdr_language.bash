# Steps shared by the language scenarios of the cutting-data window
# (language_sdr_*.sh). Source it after lib.sh and e2e_begin.

# The installed program with the installation's default settings (machine 0
# "Konsolfräsmaschine", speed steps 40 to 2000 rpm, two dwell revolutions),
# metric or in inches, and the language in the start-up key.
#   sdr_lang_prepare LANGUAGE [inch]
sdr_lang_prepare() {
  e2e_install 2
  e2e_expect_file "$E2E_SETUP/Lurventiko_Tools_de_de.DLL"
  e2e_expect_file "$E2E_SETUP/Lurventiko_Tools_en_us.DLL"
  sdr_lang_options "${2:-metric}"
  e2e reg-set "$E2E_STARTUP_KEY" Language REG_DWORD "$1"
}

# Puts the default settings, metric or in inches, into the data folder.
sdr_lang_options() {
  mkdir -p "$E2E_DATA"
  if [ "$1" != inch ]; then
    cp "$E2E_BUILD/Options.lvt" "$E2E_DATA/Options.lvt"
    return
  fi
  local tool=$E2E_BUILD/native-tools/lvt-options
  [ -x "$tool" ] || e2e_fail "no $tool"
  "$tool" dump "$E2E_BUILD/Options.lvt" | sed 's/^\[General\]$/[General]\nLengthUnit = 1/' \
    >"$E2E_DIR/options-inch.txt"
  "$tool" build "$E2E_DIR/options-inch.txt" "$E2E_DATA/Options.lvt" >/dev/null ||
    e2e_fail "cannot build the inch settings"
}

# Waits for the cutting-data window (title substring $1) and settles; the
# handle in $sdr.
sdr_lang_window() {
  sdr=$(e2e wait-visible '#32770' "$1" 20000)
  e2e settle "$sdr" 500 20000
}

# Control texts, one "ID<TAB>TEXT" per line on standard input ("-" is the
# window's title).
sdr_lang_expect_texts() {
  local win=$1 id text
  while IFS=$'\t' read -r id text; do
    [ -n "$id" ] && printf 'expect-text %s %s "%s"\n' "$win" "$id" "$text"
  done | e2e_script
}

# Opens a popup menu by clicking button $2 of window $1 and compares its items
# (menu-items format) with standard input.
sdr_lang_expect_popup() {
  local expected got
  expected=$(cat)
  e2e click "$1" "$2"
  got=$(e2e menu-items 5000 --close)
  if [ "$got" != "$expected" ]; then
    diff <(echo "$expected") <(echo "$got") >&2 || true
    e2e_fail "popup menu of $2 differs (< expected, > shown)"
  fi
}

# The right-click menu of edit field $2 of window $1 (opened as from the
# keyboard) compared with standard input.
sdr_lang_expect_field_menu() {
  local expected got field
  expected=$(cat)
  field=$(e2e dump "$1" | sed -n "s/^ *\(0x[0-9a-f]*\) id=$2 class=Edit .*/\1/p" | head -n 1)
  [ -n "$field" ] || e2e_fail "no edit field $2"
  e2e post-message "$field" 123 "$field" -1 # WM_CONTEXTMENU
  got=$(e2e menu-items 5000 --close)
  e2e_expect_eq "$got" "$expected" "menu of field $2"
}

# Diameter 20 mm, cutting speed 24 m/min, feed per revolution 0.1 mm, rotary
# radius 10 mm, then "Berechnen": 381 rpm, step 400 rpm. Leaves the report as
# UTF-8 text with one line per line in $E2E_DIR/report.txt.
sdr_lang_calculate() {
  e2e_script <<SCRIPT
set-text $1 45605 "20"
set-text $1 45603 "24"
click $1 45641
set-text $1 45611 "0,1"
set-text $1 45662 "10"
click $1 45631
expect-text $1 45629 "381"
expect-text $1 45630 "400"
SCRIPT
  local reports=("$E2E_DATA"/SDR/*.txt)
  e2e_expect_eq "${#reports[@]}" 1 "number of reports"
  [ -f "${reports[0]}" ] || e2e_fail "no report in SDR"
  iconv -f CP1252 -t UTF-8 "${reports[0]}" | tr '\r' '\n' | sed '/^$/d' >"$E2E_DIR/report.txt"
}

# A report line that must be there.
sdr_lang_report_line() {
  grep -qxF -- "$1" "$E2E_DIR/report.txt" || e2e_fail "report line missing: \"$1\""
}

# A value line: label with unit, padded to 61 characters, a tab, ": ", value.
sdr_lang_value_line() {
  local LC_ALL=C.UTF-8 text=$1 pad
  printf -v pad '%*s' $((61 - ${#text})) ''
  sdr_lang_report_line "$text$pad"$'\t'": $2"
}

# "Beenden": the exit question (caption $2, text $3); No keeps the window,
# Yes ends the program.
sdr_lang_exit() {
  e2e_script <<SCRIPT
click $1 45632
expect-msgbox 5000 "$2" "$3"
answer-msgbox 7
settle $1 300 5000
click $1 45632
expect-msgbox 5000 "$2" "$3"
answer-msgbox 6
SCRIPT
  e2e_wait_exit "$E2E_APP_PID" 15
}

# A picture of the window alone in $E2E_DIR/$2.png, for looking at.
sdr_lang_screenshot() {
  local left top right bottom
  read -r left top right bottom < <(e2e get-rect "$1")
  e2e_screenshot "$2-screen"
  convert "$E2E_DIR/$2-screen.png" -crop "$((right - left))x$((bottom - top))+$left+$top" \
    +repage "$E2E_DIR/$2.png" && rm -f "$E2E_DIR/$2-screen.png"
  e2e_log "screenshot $E2E_DIR/$2.png"
}
