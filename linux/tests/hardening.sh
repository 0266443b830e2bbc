#!/usr/bin/env bash
# Fails unless the executable $1 is hardened as Debian hardens its packages: PIE, stack protector,
# full RELRO and immediate binding, as hardening-check sees them. hardening-check can see fortified
# libc calls only where a call's size is known when compiling, and the game has none (it would say
# "no, only unprotected functions found"), so fortification is read from the compile options $2.
# Control-flow protection is not in Debian 12's set: its C start-up files are built without it.
set -uo pipefail
report=$(hardening-check --nofortify --nocfprotection "$1")
status=$?
echo "$report"
no=$(grep ': no' <<<"$report" | grep -v '(ignored)')
[[ $status -eq 0 && -z $no ]] || { echo "FAIL: not hardened" >&2; exit 1; }
grep -q -- '-D_FORTIFY_SOURCE=[23]' <<<"$2" || { echo "FAIL: built without _FORTIFY_SOURCE" >&2; exit 1; }
echo "hardening: passed"
