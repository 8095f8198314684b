#!/usr/bin/env bash
# Refuses a payload that lacks a file or folder the activation uses, for
# either edition: better a failed build than a package that answers 1603 on
# every workstation. Names are compared without regard to case, as Windows
# compares them.
# Usage: check_payload.sh PAYLOAD_FOLDER
set -euo pipefail
payload="$1"
[ -d "$payload" ] || { echo "check_payload.sh: no payload folder at $payload" >&2; exit 1; }

needed=()
for edition in DIRI02 VUZO04; do
    needed+=("f CVN_Styles/$edition/MXRoad.pss" "f CVN_Styles/$edition/MXRoad.fns"
             "f MX_sys/$edition/defmods.txt" "d CVN_macros/$edition"
             "f MXChange/CVN_Tables/CVN_$edition.mbl" "f MXChange/CVN_Tables/CVN_$edition Survey.tbl"
             "f MXChange/CVN_Tables/CVN_$edition Export.tbo")
done
needed+=("d MXChange/Support" "f MXChange/Menu/mxacchange16.mnu"
         "f MXChange/Bitmaps/Cvr_mx_16.bmp" "f MXChange/Bitmaps/Cvs_mx_16.bmp")

present="$(cd "$payload" && find . -mindepth 1 \( -type f -printf 'f %P\n' \) -o \( -type d -printf 'd %P\n' \) |
           tr '[:upper:]' '[:lower:]')"
missing=0
for entry in "${needed[@]}"; do
    lower="$(printf '%s' "$entry" | tr '[:upper:]' '[:lower:]')"
    if ! grep -Fxq -- "$lower" <<<"$present"; then
        kind="file"
        [ "${entry%% *}" = d ] && kind="folder"
        echo "check_payload.sh: the payload $payload has no $kind ${entry#* }" >&2
        missing=1
    fi
done
exit "$missing"
