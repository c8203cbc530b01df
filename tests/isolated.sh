#!/usr/bin/env bash
# Runs one test with a private home, XDG folders, TMPDIR, runtime folder,
# session bus and X server, so tests running side by side never share
# keyboard focus, the pointer or state; everything is removed afterwards.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/veloxa-test.XXXXXX")
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
mkdir -p "$root"/{home,config,data,cache,state,tmp,runtime}
chmod 0700 "$root/runtime"

if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$root/display" >"$root/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$root/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$root/display" ]; then
    echo "isolated.sh: Xvfb did not start:" >&2
    cat "$root/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(tr -d '\n' < "$root/display")"
  unset XAUTHORITY
fi

export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
       XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state" TMPDIR="$root/tmp" \
       XDG_RUNTIME_DIR="$root/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
       G_DEBUG=fatal-criticals GDK_BACKEND=x11
unset DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- "$@"
