#!/bin/sh
# Checks the resources linked into a program, as Windows will read them.
# The windowed program: the icon, logo and pointer under the identifiers the
# dialog code loads, and a manifest with visual styles, elevation for
# administrators (highestAvailable), supported systems and DPI awareness.
# The console twin: the icon, and a manifest that never elevates (asInvoker)
# and names no window libraries. Both: the version resource, and the manifest
# carrying the project version.
# Usage: check_program_resources.sh PROGRAM RESOURCE_COMPILER RESOURCE_IDS_HEADER VERSION window|console
set -u
program="$1"
windres="$2"
ids="$3"
version="$4"
kind="$5"
. "$(dirname "$0")/binary_fields.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$windres" -i "$program" -O rc >"$work/resources.rc" || { echo "FAIL: $windres cannot read $program"; exit 1; }
rc="$work/resources.rc"

id_of() { sed -n "s/^#define $1 \([0-9][0-9]*\).*/\1/p" "$ids"; }

# block NAME TYPE: the body of one resource in windres's listing.
block() { sed -n "/^$1 $2 /,/^END/p" "$rc"; }

icon_id="$(id_of IDI_APPLICATION_ICON)"
expect "icon group $icon_id image count" "$(block "$icon_id" 14 | grep -c 'Element no')" 2
if [ "$kind" = window ]; then
    check "logo bitmap $(id_of IDB_AGENCY_LOGO)" grep -q "^$(id_of IDB_AGENCY_LOGO) 2 " "$rc"
    cursor_id="$(id_of IDC_POINTING_HAND)"
    check "pointer group $cursor_id" grep -q "^$cursor_id 12 " "$rc"
    expect "pointer hot spot" "$(grep -o 'Hotspot x: [0-9]*, y: [0-9]*' "$rc")" "Hotspot x: 12, y: 1"
else
    check "no dialog artwork in the console twin" sh -c "! grep -q '^$(id_of IDB_AGENCY_LOGO) 2 ' '$rc'"
fi

# The manifest, as its text (windres lists it as quoted lines).
manifest="$work/manifest.xml"
block 1 24 | sed -n 's/^ *"\(.*\)"$/\1/p' | sed 's/\\n$//; s/""/"/g' >"$manifest"
check "manifest present" test -s "$manifest"
if [ "$kind" = window ]; then
    level='level="highestAvailable" uiAccess="false"'
    original=ActivateCustomisation.exe
    set -- 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' '>true</dpiAware>' '>system</dpiAwareness>'
else
    level='level="asInvoker" uiAccess="false"'
    original=ActivateCustomisation.com
    set --
    check "console manifest names no window libraries" sh -c "! grep -q Common-Controls '$manifest'"
fi
for fragment in "$@" "$level" \
    'supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"' \
    'supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"' \
    'supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"' \
    'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' \
    "version=\"$version.0\" processorArchitecture=\"amd64\""; do
    check "manifest holds: $fragment" grep -q -F "$fragment" "$manifest"
done
if command -v xmllint >/dev/null 2>&1; then
    check "manifest is well-formed XML" xmllint --noout "$manifest"
fi

# The version resource.
numbers="$(echo "$version" | sed 's/\./, /g'), 0"
expect "file version" "$(sed -n 's/^ *FILEVERSION //p' "$rc")" "$numbers"
expect "product version" "$(sed -n 's/^ *PRODUCTVERSION //p' "$rc")" "$numbers"
for pair in "FileVersion|$version" "ProductVersion|$version" "ProductName|Corvane MX customisation" \
            "FileDescription|Activate Corvane MX customisation" "OriginalFilename|$original"; do
    key="${pair%%|*}"
    expect "version string $key" "$(sed -n "s/^ *VALUE \"$key\", \"\(.*\)\"$/\1/p" "$rc")" "${pair#*|}"
done

finish
