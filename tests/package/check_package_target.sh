#!/usr/bin/env bash
# Makes the release as the README shows it, through the package target of a
# build tree of its own (configured with -DSIGN_PFX, -DSIGN_TIMESTAMP_URL or
# -DPAYLOAD_DIR, then `cmake --build TREE --target package`), and checks what
# comes out:
# - signed with a throw-away certificate made here, without and with a
#   timestamp server: the signatures read back with osslsigncode on the
#   programs in the zip, in the Windows Installer package and on the package;
#   the password never on a command line; the timestamp server named to
#   osslsigncode only when configured;
# - unsigned without a certificate, said once;
# - not made at all from a payload that lacks an entry the activation uses.
# osslsigncode is wrapped: the wrapper records its command lines and passes
# them on without the timestamp server, which would have to answer RFC 3161
# requests. The tree (TREE) is kept between runs of the suite so that only
# what changed is built again; it is configured without tests.
# Usage: check_package_target.sh SOURCE TREE TOOLCHAIN BUILD_TYPE VERSION
set -u
src="$1" tree="$2" toolchain="$3" build_type="$4" version="$5"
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
arguments="$work/osslsigncode-arguments.txt"
mkdir "$work/bin"
cat >"$work/bin/osslsigncode" <<EOF
#!/usr/bin/env bash
printf '%s\n' "\$@" >>"$arguments"
passed=()
while [ \$# -gt 0 ]; do
    if [ "\$1" = -ts ]; then shift 2; continue; fi
    passed+=("\$1")
    shift
done
exec "$real" "\${passed[@]}"
EOF
chmod +x "$work/bin/osslsigncode"

msi="$tree/ActivateCustomisation-$version.msi"
demo_zip="$tree/ActivateCustomisation-$version-demo-payload.zip"

# package NAME [-DVARIABLE=VALUE...]: configures the tree with the values given
# (the others empty) and builds the package target, with the certificate's
# password in the environment and the wrapper first on PATH; the output in
# $work/NAME.log.
package() {
    local name="$1"
    shift
    rm -f "$arguments"
    cmake -S "$src" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE="$build_type" \
          -DBUILD_TESTING=OFF -DPAYLOAD_DIR= -DSIGN_PFX= -DSIGN_TIMESTAMP_URL= "$@" >"$work/$name.log" 2>&1 &&
        env SIGN_PFX_PASSWORD="$password" PATH="$work/bin:$PATH" \
            cmake --build "$tree" --target package -j"$(nproc)" >>"$work/$name.log" 2>&1
}
# signed FILE: osslsigncode verifies a SHA-256 signature by the test certificate.
signed() {
    "$real" verify -in "$1" -CAfile "$work/cert.pem" >"$work/verify.txt" 2>&1 &&
        grep -q "Signature verification: ok" "$work/verify.txt" &&
        grep -q "Subject: $subject" "$work/verify.txt" &&
        grep -q "Message digest algorithm *: SHA256" "$work/verify.txt"
}
# all_signed: the package, and both programs in the zip and in the package.
all_signed() {
    check "the package is signed" signed "$msi"
    rm -rf "$work/zip" "$work/msi"
    unzip -q "$demo_zip" -d "$work/zip"
    msiextract -C "$work/msi" "$msi" >/dev/null
    for program in ActivateCustomisation.exe ActivateCustomisation.com; do
        check "$program in the zip is signed" signed "$work/zip/Corvane MX Customisation/$program"
        check "$program in the package is signed" signed "$(find "$work/msi" -name "$program" | head -n 1)"
    done
}
show_log_on_failure() { [ "$fail_count" -eq 0 ] || cat "$work/$1.log"; }

# The README's timestamp server is optional: without one the package target
# once stopped with "make_package.sh: line 22: $2: unbound variable".
check "the package target makes a signed package without a timestamp server" \
    package no-timestamp -DSIGN_PFX="$work/signer.pfx"
all_signed
expect "'Not signed' lines of a signed package" "$(grep -c 'Not signed' "$work/no-timestamp.log")" "0"
check "the password reached osslsigncode by a descriptor" grep -qx -- "-readpass" "$arguments"
check "no osslsigncode command line holds the password" test "$(grep -cF -- "$password" "$arguments")" = 0
expect "osslsigncode runs without a timestamp server named" "$(grep -c -- '^-ts$' "$arguments")" "0"
show_log_on_failure no-timestamp

check "the package target makes a signed package with a timestamp server" \
    package timestamp -DSIGN_PFX="$work/signer.pfx" -DSIGN_TIMESTAMP_URL=http://127.0.0.1:9/
all_signed
# Three files signed (two programs, the package), each with the server named.
expect "the timestamp server named to osslsigncode (RFC 3161)" \
    "$(grep -A1 -x -- '-ts' "$arguments" | grep -cx -- 'http://127.0.0.1:9/')" "3"
show_log_on_failure timestamp

# Without a certificate: nothing signed, said once.
check "the package target makes an unsigned package" package unsigned
expect "'Not signed' lines of an unsigned package" "$(grep -c 'Not signed' "$work/unsigned.log")" "1"
check "an unsigned package has no signature" test "$(signed "$msi"; echo $?)" != 0
check "osslsigncode is not run without a certificate" test ! -e "$arguments"

# A payload without a file the activation uses: no package, the file named.
cp -R "$src/packaging/demo-payload" "$work/payload"
rm "$work/payload/MX_sys/DIRI02/defmods.txt"
rm -f "$msi" "$tree"/ActivateCustomisation-*.zip
if package bad-payload -DPAYLOAD_DIR="$work/payload"; then
    echo "FAIL: the package target succeeds with a payload that lacks MX_sys/DIRI02/defmods.txt"
    fail_count=$((fail_count + 1))
fi
check "the build says which file the payload lacks" grep -q "has no file MX_sys/DIRI02/defmods.txt" "$work/bad-payload.log"
check "no package is made from that payload" test ! -e "$msi"
check "no zip is made from that payload" test -z "$(ls "$tree"/ActivateCustomisation-*.zip 2>/dev/null)"

# The signing script itself, with the real osslsigncode: a named timestamp
# server that does not answer fails the signing, and without a password in
# the environment nothing is signed.
program="$work/zip/Corvane MX Customisation/ActivateCustomisation.com"
if env SIGN_PFX_PASSWORD="$password" bash "$src/packaging/sign.sh" "$work/signer.pfx" "http://127.0.0.1:9/" \
        "$program" >"$work/ts.log" 2>&1; then
    echo "FAIL: signing succeeded without the timestamp server it names"
    fail_count=$((fail_count + 1))
fi
check "without SIGN_PFX_PASSWORD signing is refused" \
    test "$(env -u SIGN_PFX_PASSWORD bash "$src/packaging/sign.sh" "$work/signer.pfx" "" "$program" 2>&1 |
            grep -c 'set SIGN_PFX_PASSWORD')" = 1
finish
