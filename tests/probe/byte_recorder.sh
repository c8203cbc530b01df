#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside xterm: the terminal in raw mode, without echo, and every byte
# the keys make appended to the file named by $1; "$1.ready" appears once
# the terminal is set.
stty raw -echo
: > "$1.ready"
exec cat >> "$1"
