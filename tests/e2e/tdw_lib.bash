# Helpers of the tool database scenarios. Set dialog_title (the tool data
# dialog's title in the scenario's language) first, and tdw (the window)
# before the helpers that work on the window.

# The tool data dialog by its whole title (the window's title begins with the
# same word in German).
tool_dialog() {
  local h i
  for i in $(seq 150); do
    h=$(wine "$E2E_DRIVER" list-windows 2>/dev/null | grep -F 'class=#32770 visible' |
      grep -F "text=\"$dialog_title\"" | head -1 | cut -d' ' -f1)
    [ -n "$h" ] && { echo "$h"; return; }
    sleep 0.1
  done
  e2e_fail "no tool data dialog"
}

# file_dialog TITLE NAME: the common file dialog with TITLE takes NAME and OK.
file_dialog() {
  local dlg edit
  dlg=$(e2e wait-visible '#32770' "$1" 40000) # a file dialog can be slow to come on a loaded machine
  edit=$(e2e dump "$dlg" | tr -d '\r' | awk '$2 == "id=1148" && $3 == "class=Edit" {print $1}')
  [ -n "$edit" ] || edit=$(e2e dump "$dlg" | tr -d '\r' | awk '$3 == "class=Edit" {print $1; exit}')
  [ -n "$edit" ] || e2e_fail "the file dialog \"$1\" has no name field"
  e2e set-text "$edit" - "$2"
  e2e command "$dlg" 1
  e2e expect-count '#32770' "$1" 0 10000
}

# select N: tool N in the window.
select_tool() {
  e2e_script <<SCRIPT
set-text $tdw 46760 "$1"
click $tdw 46765
expect-text $tdw 46760 "$(printf %03d "$1")"
SCRIPT
}

# more ID: a command of the "*Mehr..." menu.
more() { e2e command "$tdw" "$1"; }

# delete_tool N: "*Löschen" on tool N, answered Yes.
delete_tool() {
  select_tool "$1"
  more 46804
  e2e_script <<SCRIPT
wait-msgbox 10000
answer-msgbox 6
expect-text $tdw 46763 ""
SCRIPT
}

# start_tdw: the program, started on the tool database window, in tdw.
start_tdw() {
  e2e_start
  tdw=$(e2e wait-visible '#32770' "$window_title" 20000)
  e2e settle "$tdw" 500 20000 --dismiss
}

# open_tool N: the tool data dialog of tool N, in dlg.
open_tool() {
  select_tool "$1"
  e2e click "$tdw" 46767
  dlg=$(tool_dialog)
}
