#!/usr/bin/env bash
# Runs one test with a private home, XDG folders, TMPDIR, runtime folder and
# session bus; everything is removed afterwards.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/veloxa-test.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root"/{home,config,data,cache,state,tmp,runtime}
chmod 0700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
       XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state" TMPDIR="$root/tmp" \
       XDG_RUNTIME_DIR="$root/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
       G_DEBUG=fatal-criticals GDK_BACKEND=x11
unset DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- "$@"
