#!/usr/bin/env bash
# Builds the packages only the tests install, from the release's staged
# folder: the next version (another product code, the same upgrade code) for
# the major upgrade, and this version with a payload file missing.
# Usage: make_test_packages.sh FOLDER OUTPUT VERSION PRODUCT_CODE NEXT_VERSION NEXT_PRODUCT_CODE
set -euo pipefail
folder="$1" output="$2" version="$3" product_code="$4" next_version="$5" next_product_code="$6"
packaging="$(cd "$(dirname "$0")/../../packaging" && pwd)"
mkdir -p "$output"

bash "$packaging/build_msi.sh" "$folder" "$output/upgrade.msi" "$next_version" "$next_product_code"

broken="$output/missing-file/Corvane MX Customisation"
rm -rf "$output/missing-file"
mkdir -p "$broken"
cp -R "$folder/." "$broken/"
# Found without regard to case, as Windows finds it in an agency's payload.
removed="$(find "$broken" -ipath "$broken/MX_sys/DIRI02/defmods.txt" -print -delete)"
[ -n "$removed" ] || { echo "make_test_packages.sh: no MX_sys/DIRI02/defmods.txt in $folder" >&2; exit 1; }
bash "$packaging/build_msi.sh" "$broken" "$output/missing-file.msi" "$version" "$product_code"
rm -rf "$output/missing-file"
