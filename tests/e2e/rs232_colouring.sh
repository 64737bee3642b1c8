#!/usr/bin/env bash
# Syntax colouring in the RS232 window, in English. The machine's four lists
# are set as the Options dialog stores them (G words red, M words green,
# T S F blue, comments in brackets grey). A loaded program comes coloured:
# the colours of characters are read back from the editor, and its text is
# still the file's. 10000 lines are coloured without a question; 10001 ask,
# No leaves the text black, and "Apply text colours" colours it after all.
# A picture of the coloured program.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
RS232_LANGUAGE=44
source "$(dirname "$0")/rs232_setup.bash"

options_tool=$E2E_BUILD/native-tools/lvt-options
{
  "$options_tool" dump "$E2E_DATA/Options.lvt" | grep -v -e '^NcColour' -e '^NcKeyword'
  python3 - <<'PY'
lists = ["G0 G1 G2 G3 G90", "M3 M5 M6 M30", "T S F", "( )"]
colours = [(255, 0, 0), (0, 150, 0), (0, 0, 255), (128, 128, 128)]
print("[Machine 0]")
for i, (l, (r, g, b)) in enumerate(zip(lists, colours)):
    print(f'NcColours[{i}] = {r}; {g}; {b}')
    print(f'NcColourKeywordLists[{i}] = "{l}"')
n = 0
for i, (l, (r, g, b)) in enumerate(zip(lists, colours)):
    if i == 3:
        print(f"NcKeywordList4Start = {n}")
    for w in l.split():
        print(f'NcKeywords[{n}].Keyword = "{w}"')
        print(f"NcKeywords[{n}].Colour = 0x{r | g << 8 | b << 16:X}")
        print(f"NcKeywords[{n}].Used = {1 if i == 3 else 0}")
        n += 1
print(f"NcKeywordLast = {n - 1}")
print(f"NcKeywordLast2 = {n - 1}")
PY
} >"$E2E_DIR/colour-options.txt"
"$options_tool" build "$E2E_DIR/colour-options.txt" "$E2E_DATA/Options.lvt" >/dev/null ||
  e2e_fail "cannot build the options file"

printf '%%\r\nO1001 (POCKET {A} 2)\r\nN10 G90 G0 X0 Y0\r\nN20 T1 M6 (END MILL D10)\r\nN30 S2500 M3\r\nN40 G1 Z-2. F200\r\nN50 g2 X10 Y10 I5 J5\r\nN60 M5 (open\r\nN70 M30\r\n%%\r\n' \
  >"$NC/colours.dat"
for n in 10000 10001; do
  awk -v n=$n 'BEGIN { for (i = 1; i <= n; i++) printf "N%d G1 X%d (C)\r\n", i, i % 100 }' \
    >"$NC/lines$n.dat"
done

rs232_start 'Serial NC transfer - No file open'

# The colour of the first character of each word, at its place in the editor
# (one character per line end there).
colours_of() { # LOCAL_FILE WORD...
  local f=$1
  shift
  local positions
  positions=$(python3 - "$f" "$@" <<'PY'
import sys
text = open(sys.argv[1], "rb").read().decode("latin-1").replace("\r\n", "\r")
print(" ".join(str(text.index(w)) for w in sys.argv[2:]))
PY
)
  # shellcheck disable=SC2086
  e2e get-colours "$win" 45862 $positions | cut -d' ' -f2 | tr '\n' ' '
}
expect_colours() { # LOCAL_FILE EXPECTED WORD...
  local got
  got=$(colours_of "$1" "${@:3}")
  [ "$got" = "$2 " ] || e2e_fail "colours of ${*:3} in ${1##*/}: $got, expected $2"
}

load 'C:\nc\colours.dat'
e2e wait-visible '#32770' 'Serial NC transfer - C:\nc\colours.dat' 30000 >/dev/null
e2e settle "$win" 300 30000
e2e get-text "$win" 45862 >"$E2E_DIR/colours.shown"
python3 - "$NC/colours.dat" "$E2E_DIR/colours.shown" <<'PY' || e2e_fail "the coloured text differs from the file"
import sys
want = open(sys.argv[1], "rb").read().decode("latin-1")
got = open(sys.argv[2], "rb").read().decode("utf-8")
sys.exit(0 if got == want + "\n" else 1)
PY
# G90 red, G0 red, T blue, M6 green, the comment grey, S blue, g2 red, M5
# green, the unclosed bracket black, M30 green.
expect_colours "$NC/colours.dat" \
  '#ff0000 #ff0000 #0000ff #009600 #808080 #0000ff #ff0000 #009600 #000000 #009600 #000000' \
  G90 G0 T1 M6 '(END' S2500 g2 M5 '(open' M30 N10
expect_colours "$NC/colours.dat" '#808080 #808080' '(POCKET' 'A} 2)'
e2e_screenshot rs232-colours

load 'C:\nc\lines10000.dat'
e2e wait-visible '#32770' 'Serial NC transfer - C:\nc\lines10000.dat' 30000 >/dev/null
e2e expect-no-msgbox 1000
e2e settle "$win" 300 60000
expect_colours "$NC/lines10000.dat" '#ff0000 #808080' G1 '(C)'

# The question on more than 10000 lines, answered No (colour_question).
load 'C:\nc\lines10001.dat'
e2e settle "$win" 300 30000
expect_colours "$NC/lines10001.dat" '#000000 #000000' G1 '(C)'
e2e command "$win" 45869
e2e settle "$win" 300 60000
expect_colours "$NC/lines10001.dat" '#ff0000 #808080' G1 '(C)'

e2e click "$win" 45878
e2e expect-msgbox 10000 Question 'Exit Lurventiko Tools?'
e2e answer-msgbox 6
e2e_wait_exit "$E2E_APP_PID" 20
e2e_pass
