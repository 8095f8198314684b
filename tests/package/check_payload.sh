#!/usr/bin/env bash
# The payload check that stops the package (packaging/check_payload.sh), one
# row per entry the activation uses: the demo payload with that one entry
# taken away must be refused, with the entry named; the full payload, with
# every name in another letter case (as an agency's payload may spell them,
# and as Windows finds them), must pass. A file replaced by a folder of its
# name is refused too.
# Usage: check_payload.sh SOURCE
set -u
src="$1"
. "$(dirname "$0")/../resources/binary_fields.sh"
check_payload="$src/packaging/check_payload.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A fresh copy of the demo payload in $work/payload, without the .gitkeep files
# that only keep its empty folders in git.
fresh_payload() {
    rm -rf "$work/payload"
    cp -R "$src/packaging/demo-payload" "$work/payload"
    find "$work/payload" -name .gitkeep -type f -delete
}

# Every entry the activation uses, of either edition: its files, and the
# folders it points mosswin.ini at.
needed=(
    "CVN_Styles/DIRI02/MXRoad.pss" "CVN_Styles/DIRI02/MXRoad.fns" "MX_sys/DIRI02/defmods.txt" "CVN_macros/DIRI02"
    "MXChange/CVN_Tables/CVN_DIRI02.mbl" "MXChange/CVN_Tables/CVN_DIRI02 Survey.tbl"
    "MXChange/CVN_Tables/CVN_DIRI02 Export.tbo"
    "CVN_Styles/VUZO04/MXRoad.pss" "CVN_Styles/VUZO04/MXRoad.fns" "MX_sys/VUZO04/defmods.txt" "CVN_macros/VUZO04"
    "MXChange/CVN_Tables/CVN_VUZO04.mbl" "MXChange/CVN_Tables/CVN_VUZO04 Survey.tbl"
    "MXChange/CVN_Tables/CVN_VUZO04 Export.tbo"
    "MXChange/Support" "MXChange/Menu/mxacchange16.mnu" "MXChange/Bitmaps/Cvr_mx_16.bmp"
    "MXChange/Bitmaps/Cvs_mx_16.bmp")
fresh_payload
for entry in "${needed[@]}"; do
    mv "$work/payload/$entry" "$work/aside"
    if bash "$check_payload" "$work/payload" 2>"$work/err.txt"; then
        echo "FAIL: a payload without $entry passes"
        fail_count=$((fail_count + 1))
    fi
    check "the refusal of a payload without $entry names it" grep -qF -- " $entry" "$work/err.txt"
    mv "$work/aside" "$work/payload/$entry"
done

fresh_payload
rm "$work/payload/MX_sys/VUZO04/defmods.txt"
mkdir "$work/payload/MX_sys/VUZO04/defmods.txt"
check "a folder named defmods.txt is no file" test "$(bash "$check_payload" "$work/payload" 2>&1 |
                                                     grep -c 'has no file MX_sys/VUZO04/defmods.txt')" = 1

# Every name of the full payload in swapped letter case, deepest first so that
# each rename finds its parent under the old name.
fresh_payload
(cd "$work/payload" && find . -mindepth 1 -depth -print0 | while IFS= read -r -d '' path; do
    name="${path##*/}"
    mv "$path" "${path%/*}/$(printf '%s' "$name" | tr 'a-zA-Z' 'A-Za-z')"
done)
check "the payload is renamed (cvn_sTYLES/diri02/mxrOAD.PSS)" test -f "$work/payload/cvn_sTYLES/diri02/mxrOAD.PSS"
check "a full payload passes in any letter case" bash "$check_payload" "$work/payload"
finish
