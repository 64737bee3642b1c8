# Shared library of the end-to-end scenarios (tests/e2e/*.sh). Source it.
#
# A scenario runs as "bash tests/e2e/NAME.sh BUILD_DIR" (ctest passes the
# Windows build directory). It gets a fresh Wine prefix copied from the build
# directory's template, its own persistent Wine server and an Xvfb of its own,
# so that ctest can run scenarios in parallel (E2E_SHOW=1 shows it on the
# current display instead). At the end it ends only what it started.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_begin "$@"                 # fresh prefix, server, display; sets the E2E_* paths
#   e2e_install [MARKER]           # the program as the installer leaves it (marker 1 = first start)
#   e2e_start                      # the program in the background; pid in E2E_APP_PID
#   e2e_bg NAME COMMAND...         # a helper (server, pty pair) that ends with the scenario
#   e2e wait-window LURVENTIKOTOOLS '*' 10000   # any lvt_e2e command (lvt_e2e help)
#   e2e_script <<'EOF' ... EOF     # several lvt_e2e commands in one process
#   e2e_default_options            # the installation's Options.lvt in the data folder
#   e2e_dismiss_missing_languages  # the two boxes of a start without language libraries
#   win=$(e2e_first_window "$title")  # the first window, visible and settled
#   e2e_expect_line "$(e2e_value_line 'Label' value)"  # lines of $E2E_DIR/report.txt
#   e2e_expect_dir "$E2E_DATA/KSM"
#   e2e_pass                       # prints the time; e2e_end runs on exit
#
# Paths: E2E_BUILD (exes), E2E_DIR (this scenario's work folder), WINEPREFIX,
# E2E_SETUP (installation folder), E2E_DATA (the program's data folder).
# Registry key of the program's start-up values: $E2E_STARTUP_KEY.

set -euo pipefail
E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../scripts/lib/wine.sh
source "$E2E_ROOT/scripts/lib/wine.sh"

E2E_STARTUP_KEY='HKCU\SOFTWARE\Nevrakon\Lurventikotools\2025\Startup'
E2E_EXE_WIN="${LVT_SETUP_DIR_WIN}Lurventiko_Tools64.exe"
E2E_PIDS=()
E2E_BG_PIDS=()

e2e_log() { printf '[%s %5.1fs] %s\n' "$E2E_NAME" "$(e2e_elapsed)" "$*" >&2; }
e2e_elapsed() {
  local ds=$((($(date +%s%N) - E2E_T0) / 100000000))
  echo "$((ds / 10)).$((ds % 10))"
}

e2e_fail() {
  printf '[%s] FAIL: %s\n' "$E2E_NAME" "$*" >&2
  exit 1
}

# The template prefix of the build directory (ctest makes it before the
# first scenario; a scenario run by hand makes it when it is missing).
e2e_template() {
  # Where the template lay before every test under Wine shared it.
  rm -rf "$E2E_BUILD/e2e/template" "$E2E_BUILD/e2e/template.lock"
  lvt_template "$E2E_BUILD" || e2e_fail "could not make the template prefix"
  E2E_TEMPLATE=$LVT_TEMPLATE
}

e2e_begin() {
  E2E_T0=$(date +%s%N)
  E2E_NAME=$(basename "$0" .sh)
  trap e2e_end EXIT
  trap 'exit 130' INT TERM
  # Also inside functions (errtrace), which would otherwise end the scenario
  # without a word.
  set -o errtrace
  trap 'echo "[$E2E_NAME] failed at ${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND" >&2' ERR
  [ -n "${1:-}" ] || { echo "usage: $0 WINDOWS_BUILD_DIR" >&2; exit 2; }
  E2E_BUILD=$(cd "$1" && pwd) || exit 2
  E2E_DRIVER=$E2E_BUILD/lvt_e2e.exe
  [ -f "$E2E_DRIVER" ] || e2e_fail "no $E2E_DRIVER: build the Windows targets first"
  E2E_DIR=$E2E_BUILD/e2e/$E2E_NAME
  export WINEPREFIX=$E2E_DIR/prefix
  E2E_OWN_PREFIX=$WINEPREFIX
  unset LVT_WINEPREFIX
  # A run that was killed may have left its server behind.
  lvt_wine_server_stop "$WINEPREFIX"
  rm -rf "$E2E_DIR"
  mkdir -p "$E2E_DIR"
  if [ "${E2E_SHOW:-0}" != 1 ]; then
    export LVT_FORCE_XVFB=1
  fi
  lvt_xvfb_spawn || e2e_fail "cannot start Xvfb"
  e2e_template
  lvt_prefix_clone "$E2E_TEMPLATE" "$WINEPREFIX" || e2e_fail "cannot copy $E2E_TEMPLATE"
  e2e_log "prefix ready"
  lvt_xvfb_ready || e2e_fail "no display"
  # A server of our own that outlives each program, with no stream ctest
  # waits on; warmed up so that every later start takes a fraction of a second.
  lvt_wine_server_start "$WINEPREFIX" || e2e_fail "the Wine server did not start safely"
  E2E_SETUP=$WINEPREFIX/$LVT_SETUP_DIR_REL
  E2E_DATA=$WINEPREFIX/drive_c/ProgramData/Nevrakon/Lurventiko\ Tools
  e2e_log "wine server up (DISPLAY=$DISPLAY)"
  if [ "${LVT_TEST_TIMEOUT:-0}" -gt 60 ]; then
    e2e_watchdog $((LVT_TEST_TIMEOUT - 30)) &
    E2E_WATCHDOG_PID=$!
  fi
}

# Ends a scenario that is about to overrun ctest's time limit (LVT_TEST_TIMEOUT):
# ctest would kill it without a word and leave its Wine server and program
# running. This ends the program with its server first; the scenario then
# fails and cleans up as on any failure.
e2e_watchdog() {
  local secs=$1 pid
  set +e
  trap - ERR
  exec </dev/null >>"$E2E_DIR/deadline.log" 2>&1
  trap 'kill "$pid" 2>/dev/null; exit 0' TERM
  sleep "$secs" &
  pid=$!
  wait "$pid"
  # First the mark: a driver that loses its server ends with exit code 0.
  : >"$E2E_DIR/deadline"
  echo "[$E2E_NAME] still running after $secs s: ended before ctest's time limit"
  e2e_diagnose
  lvt_wine_server_stop "$WINEPREFIX"
  kill -TERM $$
}

e2e_check_deadline() {
  [ ! -f "$E2E_DIR/deadline" ] || exit 1
}

# Restarts the prefix's server, for settings it reads only when it starts
# (the port mappings under HKLM\Software\Wine\Ports). Programs still running
# end with it.
e2e_server_restart() {
  lvt_wine_server_stop "$WINEPREFIX"
  lvt_wine_server_start "$WINEPREFIX" || e2e_fail "the Wine server did not start safely"
  e2e_log "wine server restarted"
}

# Runs a helper in the background (a pty pair, a server on 127.0.0.1) with its
# output in $E2E_DIR/NAME.log, never on a stream ctest waits on; it ends with
# the scenario. Its pid in E2E_BG_PID.
e2e_bg() {
  local name=$1
  shift
  "$@" </dev/null >>"$E2E_DIR/$name.log" 2>&1 &
  E2E_BG_PID=$!
  E2E_BG_PIDS+=("$E2E_BG_PID")
  e2e_log "helper $name (pid $E2E_BG_PID)"
}

# On failure: what was on the screen, the windows, the programs started here
# and the program's output.
e2e_diagnose() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      echo "process $pid still runs" >&2
    elif [ "$BASHPID" = "$$" ]; then
      wait "$pid" 2>/dev/null
      echo "process $pid has ended (exit code $?)" >&2
    else
      echo "process $pid has ended" >&2
    fi
  done
  if import -display "$DISPLAY" -window root "$E2E_DIR/failure.png" 2>/dev/null; then
    echo "screenshot: $E2E_DIR/failure.png" >&2
  fi
  echo "--- windows" >&2
  timeout 10 wine "$E2E_DRIVER" list-windows 2>&1 | grep -v -e WineDde -e 'class=IME' \
    -e Shell_TrayWnd >&2
  if [ -s "$E2E_DIR/program.log" ]; then
    echo "--- program output (last lines)" >&2
    tail -n 20 "$E2E_DIR/program.log" >&2
  fi
}

e2e_end() {
  local rc=$?
  set +e
  trap - EXIT ERR
  # Only the scenario's own prefix, never the one of the calling session.
  if [ -n "${E2E_WATCHDOG_PID:-}" ]; then
    kill "$E2E_WATCHDOG_PID" 2>/dev/null
    wait "$E2E_WATCHDOG_PID" 2>/dev/null
  fi
  if [ -f "${E2E_DIR:-/nonexistent}/deadline" ]; then
    cat "$E2E_DIR/deadline.log" >&2
    [ "$rc" -ne 0 ] || rc=1
  elif [ -n "${E2E_OWN_PREFIX:-}" ] && [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ] &&
    [ -n "${DISPLAY:-}" ]; then
    e2e_diagnose
  fi
  if [ -n "${E2E_OWN_PREFIX:-}" ]; then
    lvt_wine_server_stop "$E2E_OWN_PREFIX"
  fi
  local pid
  for pid in "${E2E_BG_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${E2E_PIDS[@]}" "${E2E_BG_PIDS[@]}"; do
    wait "$pid" 2>/dev/null
  done
  lvt_xvfb_stop
  exit "$rc"
}

# Ends a scenario that passed; its prefix goes unless E2E_KEEP=1.
e2e_pass() {
  e2e_check_deadline
  e2e_log "passed"
  if [ "${E2E_KEEP:-0}" != 1 ]; then
    lvt_wine_server_stop "$WINEPREFIX"
    rm -rf "$WINEPREFIX"
    E2E_OWN_PREFIX=
  fi
  exit 0
}

# Ends a scenario that cannot run yet; ctest shows it as skipped.
e2e_skip() {
  e2e_log "skipped: $*"
  exit 77
}

# Installs the program from the build directory (marker 1 = installed, not
# started yet; 2 = started before).
e2e_install() {
  local marker=${1:-1}
  [ -f "$E2E_BUILD/Lurventiko_Tools64.exe" ] || e2e_fail "no Lurventiko_Tools64.exe in $E2E_BUILD"
  lvt_install "$E2E_BUILD" "$WINEPREFIX" "$marker" </dev/null >/dev/null 2>&1 || true
  [ -f "$E2E_SETUP/Lurventiko_Tools64.exe" ] || e2e_fail "installation into $E2E_SETUP failed"
}

# Starts the program from its installation folder, as a shortcut would.
# Every start appends its output to $E2E_DIR/program.log.
e2e_start() {
  e2e_start_exe "$E2E_SETUP" "$E2E_EXE_WIN" "$@"
}

# Starts any Windows program in the background: e2e_start_exe DIR EXE [ARGS...]
# (DIR becomes the working folder); pid in E2E_APP_PID.
e2e_start_exe() {
  local dir=$1
  shift
  (cd "$dir" && exec wine "$@") </dev/null >>"$E2E_DIR/program.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
  e2e_log "started ${1##*[\\/]} (pid $E2E_APP_PID)"
}

# Waits up to $2 seconds for a process started here to end; its exit code in E2E_EXIT_CODE.
e2e_wait_exit() {
  local pid=$1 secs=${2:-10} end=$((SECONDS + ${2:-10}))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -ge $end ] && e2e_fail "process $pid still runs after $secs s"
    sleep 0.05
  done
  E2E_EXIT_CODE=0
  wait "$pid" || E2E_EXIT_CODE=$?
}

# The driver inside the prefix: e2e COMMAND ARGS... (see "lvt_e2e help").
e2e() { wine "$E2E_DRIVER" "$@" && e2e_check_deadline; }

# Several driver commands from standard input, one per line.
e2e_script() { wine "$E2E_DRIVER" - && e2e_check_deadline; }

# A report's line: the whole line $1 is in $E2E_DIR/report.txt (the report
# as UTF-8 with one line a line, as the scenario wrote it there).
e2e_expect_line() {
  grep -qxF -- "$1" "$E2E_DIR/report.txt" || e2e_fail "report line missing: \"$1\""
}

# A value line of a report: the label $1 padded to 61 characters (not
# bytes), a tab, ": ", the value $2.
e2e_value_line() {
  local LC_ALL=C.UTF-8 text=$1 pad
  printf -v pad '%*s' $((61 - ${#text})) ''
  printf '%s%s\t: %s' "$text" "$pad" "$2"
}

# Windows 10, where report lines end with a carriage return alone.
e2e_windows10() { wine winecfg -v win10 </dev/null >/dev/null 2>&1; }

# The installation's default settings as the first start leaves them.
e2e_default_options() {
  mkdir -p "$E2E_DATA"
  cp "$E2E_BUILD/Options.lvt" "$E2E_DATA/"
}

# Answers the two boxes of a start without language libraries: the first load
# of the start-up is always English, the second one German.
e2e_dismiss_missing_languages() {
  e2e_script <<'SCRIPT'
expect-msgbox 20000 'Program Error' "Can't load Lurventiko_en_us.DLL."
answer-msgbox 1
expect-msgbox 20000 'Program Error' "Can't load Lurventiko_de_de.DLL."
answer-msgbox 1
SCRIPT
}

# Prints the handle of the dialog titled TITLE once it is visible (within
# 20 s) and the program has settled; --dismiss closes the message boxes that
# come up meanwhile. For the first window of a start:
#   win=$(e2e_first_window "$title")
e2e_first_window() {
  local title=$1 win
  shift
  win=$(e2e wait-visible '#32770' "$title" 20000) || return 1
  e2e settle "$win" 500 20000 "$@" >&2 || return 1
  echo "$win"
}

e2e_expect_eq() {
  [ "$1" == "$2" ] || e2e_fail "${3:-value}: expected \"$2\", got \"$1\""
}

e2e_expect_dir() { [ -d "$1" ] || e2e_fail "missing folder ${1#"$WINEPREFIX"/}"; }
e2e_expect_no_dir() { [ ! -e "$1" ] || e2e_fail "unexpected ${1#"$WINEPREFIX"/}"; }
e2e_expect_file() { [ -f "$1" ] || e2e_fail "missing file ${1#"$WINEPREFIX"/}"; }

# Saves a picture of the whole display (for looking, not for comparing). A
# picture that cannot be taken (import fails now and then while windows
# change) is noted, not a failure.
e2e_screenshot() {
  import -display "$DISPLAY" -window root "$E2E_DIR/$1.png" 2>/dev/null ||
    import -display "$DISPLAY" -window root "$E2E_DIR/$1.png" 2>/dev/null ||
    e2e_log "no screenshot $1"
}
