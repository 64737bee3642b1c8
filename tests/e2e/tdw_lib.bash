# Helpers of the tool database scenarios. Set dialog_title (the tool data
# dialog's title in the scenario's language) first.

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
