# Sourced by the test scripts: a private Xvfb with openbox and xcompmgr.
# Exports TIDYGLOW_X_DISPLAY for the tests that open real windows.
start_xserver() {
  [ -n "${TIDYGLOW_X_DISPLAY:-}" ] && DISPLAY=$TIDYGLOW_X_DISPLAY xdpyinfo >/dev/null 2>&1 && return 0
  local n="" fifo
  # Xvfb picks a free display itself and writes its number to the descriptor it is given, once it
  # accepts connections: a number chosen by the lock files in /tmp could collide with a server
  # of another root (a chroot or container) that shares this network namespace.
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/tidyglow-displayfd.XXXXXX")
  mkfifo -m 600 "$fifo"
  exec 8<>"$fifo"
  rm -f "$fifo"
  Xvfb -displayfd 8 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 8>&8 &
  XVFB_PID=$!
  read -r -t 20 n <&8 || true
  exec 8<&-
  if [ -z "$n" ] || ! DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
    echo "xserver.sh: Xvfb did not come up${n:+ on :$n}" >&2
    kill "$XVFB_PID" 2>/dev/null || true
    return 1
  fi
  DISPLAY=":$n" openbox >/dev/null 2>&1 &
  OPENBOX_PID=$!
  DISPLAY=":$n" xcompmgr >/dev/null 2>&1 &
  XCOMPMGR_PID=$!
  export TIDYGLOW_X_DISPLAY=":$n"
  # A window mapped while openbox is still starting can stay unmapped for minutes: the server is
  # ready for the tests once openbox has managed a small probe window.
  wm_manages() { [[ "$(DISPLAY=":$n" xprop -root _NET_CLIENT_LIST 2>/dev/null)" == *0x* ]]; }
  local probe _try _wait managed=false
  for _try in $(seq 1 10); do
    DISPLAY=":$n" xlogo -geometry 16x16 >/dev/null 2>&1 &
    probe=$!
    for _wait in $(seq 1 60); do wm_manages && { managed=true; break; }; sleep 0.05; done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    $managed && return 0
  done
  echo "xserver.sh: openbox on :$n manages no window" >&2
  return 1
}

stop_xserver() {
  kill "${XCOMPMGR_PID:-}" "${OPENBOX_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
  wait 2>/dev/null || true
}
