#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test in a world of its own: a private home, XDG folders, TMPDIR,
# runtime folder, X server and session bus, and none of the caller's
# environment but the test's own settings (VELOXA_TEST_*, GTEST_*). Tests
# running side by side never share keyboard focus, the pointer or state, and
# what is installed or running on the desktop (a desktop portal, a keyring,
# dconf, gvfs, an input method, a proxy) neither changes what a test sees
# nor is changed by it. Everything is removed afterwards.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/veloxa-test.XXXXXX")
xvfb=""
test_session=""
# What the test left running (a server it started, when it died before
# stopping it) goes with it, so that nothing outlives the test.
cleanup() {
  [ -n "$test_session" ] && kill -- -"$test_session" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
mkdir -p "$root"/{home,config/gtk-3.0,data,cache,state,tmp,runtime,services}
chmod 0700 "$root/runtime"

if ! command -v Xvfb >/dev/null; then
  echo "isolated.sh: Xvfb is missing (scripts/deps.sh test installs it)" >&2
  exit 1
fi
# -noreset: a server that resets whenever its last client leaves refuses
# the program while it starts, when a short-lived client (xdotool looking
# for the window) has just come and gone.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$root/display" >"$root/xvfb.log" 2>&1 &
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

# The session bus starts only the services linked into $root/services: the
# accessibility bus, which the end-to-end tests read. Nothing else installed
# on the machine can be activated, so a stand-in such as the tests' print
# portal is the only one that can take its name.
a11y=/usr/share/dbus-1/services/org.a11y.Bus.service
[ -f "$a11y" ] && ln -s "$a11y" "$root/services/"
cat >"$root/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$root/runtime</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$root/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="max_incoming_bytes">1000000000</limit>
  <limit name="max_outgoing_bytes">1000000000</limit>
  <limit name="max_message_size">1000000000</limit>
  <limit name="service_start_timeout">120000</limit>
  <limit name="auth_timeout">240000</limit>
  <limit name="max_connections_per_user">100000</limit>
  <limit name="max_match_rules_per_connection">50000</limit>
  <limit name="max_replies_per_connection">50000</limit>
</busconfig>
EOF

# GTK's own settings, so that neither the printers nor the input method of
# the machine come into a test: printing goes to files only, keys reach
# the widgets through GTK's simple input method.
cat >"$root/config/gtk-3.0/settings.ini" <<EOF
[Settings]
gtk-print-backends = file
gtk-im-module = gtk-im-context-simple
EOF

own=()
for name in $(compgen -e); do
  case "$name" in
    VELOXA_TEST_* | GTEST_*) own+=("$name=${!name}") ;;
  esac
done
setsid env -i "${own[@]}" \
  PATH=/usr/local/bin:/usr/bin:/bin \
  DISPLAY=":$(tr -d '\n' <"$root/display")" GDK_BACKEND=x11 \
  HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
  XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state" TMPDIR="$root/tmp" \
  XDG_RUNTIME_DIR="$root/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  GSETTINGS_BACKEND=memory GIO_USE_VFS=local G_DEBUG=fatal-criticals PYTHONDONTWRITEBYTECODE=1 \
  dbus-run-session --config-file="$root/bus.conf" -- "$@" &
test_session=$!
wait "$test_session"
