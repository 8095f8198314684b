#!/usr/bin/env bash
# Makes the package as a configuration with -DSIGN_PFX makes it, signing with a
# throw-away certificate made here, and reads the signatures back with
# osslsigncode: on the programs in the zip, in the Windows Installer package
# and on the package itself. osslsigncode is wrapped so that its command lines
# are recorded: the password must never be on one. Also: without a password
# nothing is made, a timestamp server is asked only when one is named, and an
# unsigned package says so once.
# Usage: check_signing.sh SOURCE BUILD VERSION PRODUCT_CODE STRIP
set -u
src="$1" build="$2" version="$3" product_code="$4" strip="$5"
. "$(dirname "$0")/../resources/binary_fields.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
password='throw-away pass; $HOME "quoted"'
subject="/CN=Throw-away test signer"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 -subj "$subject" \
    -addext "extendedKeyUsage=codeSigning" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/signer.pfx" \
    -passout fd:3 3< <(printf '%s' "$password")
rm "$work/key.pem"

real="$(command -v osslsigncode)"
mkdir "$work/bin"
cat >"$work/bin/osslsigncode" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$work/osslsigncode-arguments.txt"
exec "$real" "\$@"
EOF
chmod +x "$work/bin/osslsigncode"

# make_package OUT [OPTIONS...]: as the package target runs it, output in OUT.
make_package() {
    local out="$1"
    shift
    PATH="$work/bin:$PATH" bash "$src/packaging/make_package.sh" --build "$build" --out "$out" \
        --payload "$src/packaging/demo-payload" --demo yes --version "$version" --product-code "$product_code" \
        --strip "$strip" "$@" >"$out.log" 2>&1
}
# signed FILE: osslsigncode verifies a SHA-256 signature by the test certificate.
signed() {
    "$real" verify -in "$1" -CAfile "$work/cert.pem" >"$work/verify.txt" 2>&1 &&
        grep -q "Signature verification: ok" "$work/verify.txt" &&
        grep -q "Subject: $subject" "$work/verify.txt" &&
        grep -q "Message digest algorithm *: SHA256" "$work/verify.txt"
}

make_signed_package() { (export SIGN_PFX_PASSWORD="$password"; make_package "$work/signed" --sign-pfx "$work/signer.pfx"); }
check "the package is made with a certificate" make_signed_package
msi="$work/signed/ActivateCustomisation-$version.msi"
check "the package is signed" signed "$msi"
unzip -q "$work/signed/ActivateCustomisation-$version-demo-payload.zip" -d "$work/zip"
msiextract -C "$work/msi" "$msi" >/dev/null
for program in ActivateCustomisation.exe ActivateCustomisation.com; do
    check "$program in the zip is signed" signed "$work/zip/Corvane MX Customisation/$program"
    check "$program in the package is signed" signed "$(find "$work/msi" -name "$program" | head -n 1)"
done
expect "'Not signed' lines of a signed package" "$(grep -c 'Not signed' "$work/signed.log")" "0"
check "the password reached osslsigncode by a descriptor" grep -qx -- "-readpass" "$work/osslsigncode-arguments.txt"
check "no osslsigncode command line holds the password" \
    test "$(grep -cF -- "$password" "$work/osslsigncode-arguments.txt")" = 0
check "no timestamp server is asked unless named" test "$(grep -c -- '^-ts$' "$work/osslsigncode-arguments.txt")" = 0

# A named timestamp server is asked; one that does not answer fails the package.
rm -f "$work/osslsigncode-arguments.txt"
if env SIGN_PFX_PASSWORD="$password" PATH="$work/bin:$PATH" bash "$src/packaging/sign.sh" "$work/signer.pfx" \
        "http://127.0.0.1:9/" "$work/zip/Corvane MX Customisation/ActivateCustomisation.com" >"$work/ts.log" 2>&1; then
    echo "FAIL: signing succeeded without the timestamp server it names"
    fail_count=$((fail_count + 1))
fi
check "the named timestamp server is asked (RFC 3161)" grep -qx -- "http://127.0.0.1:9/" "$work/osslsigncode-arguments.txt"

# No password in the environment: nothing is signed, nor made.
check "without SIGN_PFX_PASSWORD signing is refused" \
    test "$(env -u SIGN_PFX_PASSWORD bash "$src/packaging/sign.sh" "$work/signer.pfx" "" "$msi" 2>&1 |
            grep -c 'set SIGN_PFX_PASSWORD')" = 1

# Without a certificate: nothing signed, said once.
mkdir -p "$work/unsigned"
check "the package is made without a certificate" make_package "$work/unsigned"
expect "'Not signed' lines of an unsigned package" "$(grep -c 'Not signed' "$work/unsigned.log")" "1"
check "an unsigned package has no signature" test "$(signed "$work/unsigned/ActivateCustomisation-$version.msi"; echo $?)" != 0
finish
