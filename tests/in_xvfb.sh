#!/usr/bin/env bash
# Runs a command in a virtual X server of its own, at 1024 x 768 (or XVFB_SCREEN, WIDTHxHEIGHT) and
# 96 dots per inch, and stops the server after it; exits with the command's status.
#   in_xvfb.sh COMMAND [ARG...]
set -uo pipefail
source "$(dirname "$0")/xplay.sh"
start_xvfb
"$@"
status=$?
kill "$XVFB_PID" 2>/dev/null
wait "$XVFB_PID" 2>/dev/null
exit "$status"
