#!/usr/bin/env bash
# Authenticode-signs files in place with osslsigncode: SHA-256 digests, and an
# RFC 3161 timestamp when a timestamp server is named (a signature with a
# timestamp stays valid after the certificate expires).
#
# The certificate's password comes from the environment variable
# SIGN_PFX_PASSWORD and reaches osslsigncode through a pipe on file descriptor
# 3 (-readpass /dev/fd/3), written by the shell's built-in printf: it is never
# on a command line (where any user of the machine can read it in ps or
# /proc/PID/cmdline), nor in a file.
# Usage: sign.sh PFX TIMESTAMP_URL FILE...   (TIMESTAMP_URL may be empty)
set -euo pipefail
pfx="$1" timestamp_url="$2"
shift 2
[ -f "$pfx" ] || { echo "sign.sh: no certificate at $pfx" >&2; exit 1; }
if [ -z "${SIGN_PFX_PASSWORD+set}" ]; then
    echo "sign.sh: set SIGN_PFX_PASSWORD to the password of $pfx (empty for none)" >&2
    exit 1
fi
for file in "$@"; do
    options=(sign -pkcs12 "$pfx" -readpass /dev/fd/3 -h sha256 -n "Corvane MX Customisation")
    [ -n "$timestamp_url" ] && options+=(-ts "$timestamp_url")
    rm -f "$file.signed"
    if ! osslsigncode "${options[@]}" -in "$file" -out "$file.signed" >/dev/null \
            3< <(printf '%s' "$SIGN_PFX_PASSWORD"); then
        rm -f "$file.signed"
        echo "sign.sh: osslsigncode could not sign $file" >&2
        exit 1
    fi
    mv -f "$file.signed" "$file"
    echo "Signed: $file"
done
