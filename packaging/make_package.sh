#!/usr/bin/env bash
# Makes the release from one build (BUILD): the folder users receive (stripped
# programs, help folder, payload) staged as "Corvane MX Customisation", a zip of
# it, and the Windows Installer package that installs it, in --out (by default
# BUILD). With a certificate the two programs are signed before they go into
# the zip and the package, and the package after it is built.
# Usage: make_package.sh --build BUILD [--out FOLDER] --payload FOLDER --demo yes|no --version VERSION
#                        --product-code GUID --strip STRIP [--sign-pfx PFX [--timestamp-url URL]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="" out="" payload="" demo="" version="" product_code="" strip="" pfx="" timestamp_url=""
while [ $# -gt 0 ]; do
    [ $# -ge 2 ] || { echo "make_package.sh: $1 needs a value" >&2; exit 2; }
    case "$1" in
        --build) build="$2" ;;
        --out) out="$2" ;;
        --payload) payload="$2" ;;
        --demo) demo="$2" ;;
        --version) version="$2" ;;
        --product-code) product_code="$2" ;;
        --strip) strip="$2" ;;
        --sign-pfx) pfx="$2" ;;
        --timestamp-url) timestamp_url="$2" ;;
        *) echo "make_package.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift 2
done
out="${out:-$build}"

name="ActivateCustomisation-$version"
zip_name="$name.zip"
[ "$demo" = yes ] && zip_name="$name-demo-payload.zip"
stage="$out/package"
folder="$stage/Corvane MX Customisation"

bash "$here/check_payload.sh" "$payload"

rm -rf "$stage"
mkdir -p "$folder"
cp -R "$payload/." "$folder/"
# .gitkeep only keeps an empty folder of the demo payload in git.
find "$folder" -name .gitkeep -type f -delete
cp -R "$build/CV_MX_Customisation_Help" "$folder/"
"$strip" -o "$folder/ActivateCustomisation.exe" "$build/ActivateCustomisation.exe"
"$strip" -o "$folder/ActivateCustomisation.com" "$build/ActivateCustomisation.com"
if [ "$demo" = yes ]; then
    printf '%s\r\n' \
        "This folder holds the DEMO payload: sample files that only show how the" \
        "customisation works. It is not Corvane's customisation for MX." \
        "" \
        "A release is built with the agency's payload:" \
        "    cmake -S . -B build -DPAYLOAD_DIR=/path/to/payload ..." \
        "    cmake --build build --target package" >"$folder/DEMO-PAYLOAD.txt"
fi

if [ -n "$pfx" ]; then
    bash "$here/sign.sh" "$pfx" "$timestamp_url" "$folder/ActivateCustomisation.exe" "$folder/ActivateCustomisation.com"
fi

rm -f "$out/$name.zip" "$out/$name-demo-payload.zip"
(cd "$stage" && zip -q -r -X "$out/$zip_name" "Corvane MX Customisation")

bash "$here/build_msi.sh" "$folder" "$out/$name.msi" "$version" "$product_code"

if [ -n "$pfx" ]; then
    bash "$here/sign.sh" "$pfx" "$timestamp_url" "$out/$name.msi"
else
    echo "Not signed: configure with -DSIGN_PFX=certificate.pfx (password in SIGN_PFX_PASSWORD) to sign the programs and the package."
fi
echo "Package: $out/$zip_name"
echo "Package: $out/$name.msi"
