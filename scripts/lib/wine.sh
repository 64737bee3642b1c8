# Shared Wine helpers for scripts/run, scripts/test, scripts/wine-run and the
# end-to-end tests. Source it; every function works on an explicit prefix,
# never on ~/.wine.

export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
# No Mono or Gecko prompts; no menu entries or file associations in $HOME.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="

LVT_SETUP_DIR_WIN='C:\Program Files\Nevrakon\Lurventiko Tools\'
LVT_SETUP_DIR_REL='drive_c/Program Files/Nevrakon/Lurventiko Tools'
# First-start marker the installer leaves under HKLM\SOFTWARE\Nevrakon:
# "FirstStartLVT64" = 1 (installed, not started yet); the program sets 2.
LVT_MARKER_NAME=FirstStartLVT64
# Where every COM port of a test prefix leads: nowhere.
LVT_NO_PORT=/dev/null/lvt-no-port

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
      WINEPREFIX=$prefix wine reg add 'HKLM\Software\Wine\Ports' /v COM$i /t REG_SZ /d $LVT_NO_PORT /f >/dev/null 2>&1
    done
    mkdir -p "$prefix/drive_c/windows/Fonts"
    cp -n /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w
    if [ -f "$prefix/system.reg" ]; then
      touch "$prefix/.lvt-ready"
    fi
  fi
}

# The template prefix of a build directory (BUILD/wine-template), which every
# test copies: made once, and made again when Wine or lvt_prefix_init change.
# A lock keeps callers that run in parallel from making it twice; they wait
# for the one that makes it. Sets LVT_TEMPLATE.
lvt_template() {
  local build tpl stamp
  build=$(realpath -m "$1")
  tpl=$build/wine-template
  stamp=$(lvt_template_stamp)
  mkdir -p "$build"
  (
    flock 9
    if [ "$(cat "$tpl/.lvt-template" 2>/dev/null)" != "$stamp" ]; then
      rm -rf "$tpl"
      local t0=$SECONDS
      lvt_prefix_init "$tpl" </dev/null >/dev/null 2>&1
      WINEPREFIX=$tpl wineserver -k >/dev/null 2>&1 || true
      if [ -f "$tpl/.lvt-ready" ]; then
        echo "$stamp" >"$tpl/.lvt-template"
        echo "template prefix made in $((SECONDS - t0)) s" >&2
      fi
    fi
  ) 9>"$build/wine-template.lock"
  if [ ! -f "$tpl/.lvt-template" ]; then
    echo "could not make the template prefix $tpl" >&2
    return 1
  fi
  LVT_TEMPLATE=$tpl
}

# What a template depends on: the Wine build (whose wine.inf date a prefix
# compares at every start, updating itself when they differ) and the settings.
lvt_template_stamp() {
  {
    wine --version 2>/dev/null
    stat -c %Y /usr/share/wine/wine.inf 2>/dev/null
    declare -f lvt_prefix_init
  } | sha1sum | cut -c 1-16
}

# The parts of a prefix that nothing writes at run time: Wine's programs,
# libraries and side-by-side assemblies (670 of a template's 700 MB). Copies
# share them as hard links; everything else is copied.
LVT_PREFIX_SHARED=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs)

# Copies a prefix (normally the template) into a new folder DST. The copy
# gets a server folder of its own (Wine notes its name in the file
# "wineserver") and no COM or LPT link: its server links the ports anew.
lvt_prefix_clone() {
  local src=$1 dst=$2 d
  local skip=(--exclude=./wineserver)
  for d in "${LVT_PREFIX_SHARED[@]}"; do
    skip+=("--exclude=./$d")
  done
  mkdir -p "$dst" || return 1
  tar -C "$src" "${skip[@]}" -cf - . | tar -C "$dst" -xf - || return 1
  for d in "${LVT_PREFIX_SHARED[@]}"; do
    if [ -d "$src/$d" ]; then
      cp -al "$src/$d" "$dst/${d%/*}/" || return 1
    fi
  done
  rm -f "$dst"/dosdevices/com[0-9]* "$dst"/dosdevices/lpt[0-9]*
  : >"$dst/.lvt-copy"
}

# The serial and parallel devices of this machine that Wine links to COM and
# LPT names when a server starts (the same rule as its mount manager: each
# name pattern counted up from 0 while the device exists).
lvt_host_ports() {
  local pattern i
  for pattern in /dev/ttyS /dev/ttyUSB /dev/ttyACM /dev/lp; do
    i=0
    while [ -e "$pattern$i" ]; do
      echo "$pattern$i"
      i=$((i + 1))
    done
  done
}

# Wine gives every serial device of the machine the next COM number after the
# mapped ones (COM11 = /dev/ttyS0 here). Once the prefix's server has linked
# them, this points those links at nothing, so that no test can open a real
# port. Fails when the links do not appear.
lvt_ports_guard() {
  local prefix=$1 dev link found t
  local devices=()
  mapfile -t devices < <(lvt_host_ports)
  [ ${#devices[@]} -gt 0 ] || return 0
  for t in $(seq 1 1200); do
    found=0
    for link in "$prefix"/dosdevices/com[0-9]* "$prefix"/dosdevices/lpt[0-9]*; do
      [ -L "$link" ] || continue
      for dev in "${devices[@]}"; do
        if [ "$(readlink "$link")" = "$dev" ]; then
          ln -sfn "$LVT_NO_PORT" "$link"
          found=$((found + 1))
        fi
      done
    done
    [ "$found" -lt ${#devices[@]} ] || return 0
    sleep 0.05
  done
  echo "the ports of $prefix were not linked; refusing to go on" >&2
  return 1
}

# Starts the prefix's own persistent Wine server and the services that every
# program needs, with none of them holding a stream of the caller (ctest
# waits for every holder of a test's output), then guards the ports.
# The output of the start goes to PREFIX/.lvt-server.log (outside drive_c).
lvt_wine_server_start() {
  local prefix=$1 log=$1/.lvt-server.log rc=0
  WINEPREFIX=$prefix wineserver -p </dev/null >>"$log" 2>&1 || rc=$?
  WINEPREFIX=$prefix WINEDEBUG=fixme-all wine cmd /c exit </dev/null >>"$log" 2>&1 || rc=$?
  if ! lvt_ports_guard "$prefix"; then
    {
      echo "server start: exit code $rc, DISPLAY=${DISPLAY:-}; its output:"
      tail -n 20 "$log"
      echo "links:"
      ls -l "$prefix/dosdevices"
    } >&2
    return 1
  fi
}

# Ends the prefix's server with all its programs, and removes the server's
# folder when the prefix has one of its own (a copy made by lvt_prefix_clone).
lvt_wine_server_stop() {
  local prefix=$1 own=""
  [ -d "$prefix" ] || return 0
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1 || true
  own=$(cat "$prefix/wineserver" 2>/dev/null) || true
  if [[ "$own" =~ ^wine-[A-Za-z0-9]{6}$ ]] && [ -f "$prefix/.lvt-copy" ]; then
    rm -rf "/tmp/$own"
  fi
}

# Starts Xvfb when no display is set (or LVT_FORCE_XVFB is set) and waits
# for it; remembers the pid to end only our own.
lvt_xvfb_start() {
  lvt_xvfb_spawn && lvt_xvfb_ready
}

# The two halves of lvt_xvfb_start, for callers with work to do meanwhile.
# Xvfb picks a free display number itself (-displayfd), so servers started at
# the same moment never collide.
lvt_xvfb_spawn() {
  LVT_XVFB_PID=""
  LVT_XVFB_OUT=""
  if [ -n "${DISPLAY:-}" ] && [ -z "${LVT_FORCE_XVFB:-}" ]; then
    return 0
  fi
  LVT_XVFB_OUT=$(mktemp "${TMPDIR:-/tmp}/lvt-xvfb.XXXXXX") || return 1
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$LVT_XVFB_OUT" \
    </dev/null >/dev/null 2>&1 &
  LVT_XVFB_PID=$!
}

lvt_xvfb_ready() {
  [ -n "${LVT_XVFB_OUT:-}" ] || return 0
  local n t
  # The number (and a line end) arrive once the server accepts connections.
  for t in $(seq 1 200); do
    if [ "$(wc -l <"$LVT_XVFB_OUT")" -ge 1 ]; then
      n=$(head -n 1 "$LVT_XVFB_OUT")
      rm -f "$LVT_XVFB_OUT"
      LVT_XVFB_OUT=""
      export DISPLAY=:$n
      return 0
    fi
    kill -0 "$LVT_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$LVT_XVFB_OUT"
  LVT_XVFB_OUT=""
  lvt_xvfb_stop
  echo "Xvfb did not start" >&2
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

# A session for the benchmarks: one prefix, one display, one persistent Wine
# server.
lvt_wine_session_begin() {
  local dir=$1
  export LVT_WINEPREFIX=$dir/prefix
  export WINEPREFIX=$LVT_WINEPREFIX
  lvt_prefix_init "$WINEPREFIX"
  lvt_xvfb_start
  lvt_wine_server_start "$WINEPREFIX"
}

lvt_wine_session_end() {
  lvt_wine_server_stop "${LVT_WINEPREFIX:-$WINEPREFIX}"
  lvt_xvfb_stop
}
