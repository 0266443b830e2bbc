#!/usr/bin/env bash
# The libraries of a night played with phones, in the Windows build: the page and its messages on
# loopback (phones_libraries network), and QR codes from the static libqrencode inside the
# executable that are, module for module, those of Debian's own qrencode: an address as the
# projector shows it, a long one (a larger code, with more blocks of error correction), and one
# with the escapes and signs that an address may carry.
#   phones_libraries.sh PHONES_LIBRARIES    (runs the program, through Wine where it is one)
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

"$program" network | tr -d '\r' || fail "the page or its messages"

addresses=(
    'http://192.168.1.20:18900/?soba=K7QM'
    "http://[fe80::1234:5678:9abc:def0]:18900/?soba=$(printf 'Q%.0s' {1..200})"
    'http://tavirna.local:18900/soba/AB12?tim=%C5%A1aran&x=1+2'
)
for address in "${addresses[@]}"; do
    expected=$(qrencode -t ASCII -m 0 -l M "$address")
    made=$("$program" qr "$address" | tr -d '\r')
    [[ $made == "$expected" ]] || fail "the QR code of $address differs from qrencode's:
$made"
    echo "QR code of ${address:0:48}: $(wc -l <<<"$made") modules a side, as qrencode's"
done
