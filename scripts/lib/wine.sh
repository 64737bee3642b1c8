# Shared Wine helpers for scripts/run, scripts/test and the end-to-end tests.
# Source it; every function works on an explicit prefix, never on ~/.wine.

export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree=;mshtml="

LVT_SETUP_DIR_WIN='C:\Program Files\Nevrakon\Lurventiko Tools\'
LVT_SETUP_DIR_REL='drive_c/Program Files/Nevrakon/Lurventiko Tools'
# First-start marker the installer leaves under HKLM\SOFTWARE\Nevrakon:
# "FirstStartLVT64" = 1 (installed, not started yet); the program sets 2.
LVT_MARKER_NAME=FirstStartLVT64

# Creates (once) a prefix with the settings these machines need.
lvt_prefix_init() {
  # Wine refuses a relative WINEPREFIX.
  local prefix
  prefix=$(realpath -m "$1")
  if [ ! -f "$prefix/.lvt-ready" ]; then
    mkdir -p "$prefix"
    WINEPREFIX=$prefix wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    # Never let a test reach a real serial device: no COM port maps to /dev/ttyS*.
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do
      WINEPREFIX=$prefix wine reg add 'HKLM\Software\Wine\Ports' /v COM$i /t REG_SZ /d /dev/null/lvt-no-port /f >/dev/null 2>&1
    done
    mkdir -p "$prefix/drive_c/windows/Fonts"
    cp -n /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w
    if [ -f "$prefix/system.reg" ]; then
      touch "$prefix/.lvt-ready"
    fi
  fi
}

# Starts Xvfb when no display is set; remembers the pid to end only our own.
lvt_xvfb_start() {
  LVT_XVFB_PID=""
  if [ -n "${DISPLAY:-}" ] && [ -z "${LVT_FORCE_XVFB:-}" ]; then
    return 0
  fi
  local n
  for n in $(seq 91 140); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then
      Xvfb :$n -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
      LVT_XVFB_PID=$!
      export DISPLAY=:$n
      local t
      for t in $(seq 1 50); do
        [ -e /tmp/.X11-unix/X$n ] && return 0
        sleep 0.1
      done
      echo "Xvfb did not start on :$n" >&2
      return 1
    fi
  done
  echo "no free X display number" >&2
  return 1
}

lvt_xvfb_stop() {
  if [ -n "${LVT_XVFB_PID:-}" ]; then
    kill "$LVT_XVFB_PID" 2>/dev/null || true
    wait "$LVT_XVFB_PID" 2>/dev/null || true
    LVT_XVFB_PID=""
  fi
}

# Installs the built program into a prefix as the installer does: files in the
# setup folder, "SetupDirLVT64" under HKCU\SOFTWARE\Nevrakon and the
# first-start marker under HKLM\SOFTWARE\Nevrakon.
lvt_install() {
  local build=$1 prefix=$2 marker=${3:-1}
  local dest="$prefix/$LVT_SETUP_DIR_REL"
  mkdir -p "$dest"
  cp "$build"/Lurventiko_Tools64.exe "$dest/"
  cp "$build"/Lurventiko_Tools_*.DLL "$dest/" 2>/dev/null || true
  cp "$build"/Lurventiko_Tools_Calculations_Common_64.dll "$dest/" 2>/dev/null || true
  [ -f "$build/Options.lvt" ] && cp "$build/Options.lvt" "$dest/"
  WINEPREFIX=$prefix wine reg add 'HKCU\SOFTWARE\Nevrakon' /v SetupDirLVT64 /t REG_SZ \
    /d "$LVT_SETUP_DIR_WIN" /f >/dev/null 2>&1
  WINEPREFIX=$prefix wine reg add 'HKLM\SOFTWARE\Nevrakon' /v $LVT_MARKER_NAME /t REG_DWORD \
    /d "$marker" /f >/dev/null 2>&1
}

# A test session: one prefix, one display, one persistent Wine server.
lvt_wine_session_begin() {
  local dir=$1
  export LVT_WINEPREFIX=$dir/prefix
  export WINEPREFIX=$LVT_WINEPREFIX
  lvt_prefix_init "$WINEPREFIX"
  lvt_xvfb_start
  wineserver -p
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

lvt_wine_session_end() {
  WINEPREFIX=${LVT_WINEPREFIX:-$WINEPREFIX} wineserver -k 2>/dev/null || true
  lvt_xvfb_stop
}
