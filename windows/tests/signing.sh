#!/usr/bin/env bash
# Signs the Windows packages as a school or a maintainer would with a certificate of their own,
# here a throwaway self-signed one made for the test: cpack makes the ZIP and the installer, and
# msi.sh the MSI, with TAVIRNA_SIGNING_CERT and TAVIRNA_SIGNING_PASSWORD_FILE set; the executable
# inside the ZIP, the installer and the MSI must carry valid signatures by that certificate.
#   signing.sh CPACK CPackConfig.cmake MSI_SH WXS NAME MSI_VERSION
set -euo pipefail
cpack=$1 config=$2 msi_sh=$3 wxs=$4 name=$5 msi_version=$6
source "$(dirname "$0")/../../tests/xplay.sh"

source "$(dirname "$0")/packages.sh"

start_work signing
head -c 24 /dev/urandom | base64 >"$work/password"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Tavirna melskost test" \
    -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout "file:$work/password" \
    -out "$work/cert.p12"
export TAVIRNA_SIGNING_CERT=$work/cert.p12 TAVIRNA_SIGNING_PASSWORD_FILE=$work/password
make_packages "ZIP;NSIS"
make_msi

verify() {
    osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 \
        || { cat "$work/verify.log" >&2; fail "$(basename "$1") is not signed by the certificate"; }
}
verify "$(package_file exe)"
verify "$work/game.msi"
unzip -q -d "$work/zip" "$(package_file zip)"
verify "$(find "$work/zip" -name tavirna-melskost.exe)"
echo "windows signing: the installer, the MSI and the ZIP's executable verify"
