#!/usr/bin/env bash
# Checks the zip users receive: exactly the staged folder, under one top folder
# "Corvane MX Customisation", byte for byte; stripped programs; and, when the
# zip's name says it holds the demo payload, DEMO-PAYLOAD.txt saying so too.
# Usage: check_zip.sh ZIP FOLDER OBJDUMP
set -u
zip="$1" folder="$2" objdump="$3"
. "$(dirname "$0")/../resources/binary_fields.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
check "unzip reads $zip" unzip -q "$zip" -d "$work"
expect "top folders of the zip" "$(ls "$work")" "Corvane MX Customisation"
check "the zip holds the staged folder byte for byte" diff -r "$work/Corvane MX Customisation" "$folder"

for program in ActivateCustomisation.exe ActivateCustomisation.com; do
    file="$work/Corvane MX Customisation/$program"
    check "$program is in the zip" test -s "$file"
    check "$program has no symbols" grep -q "^no symbols" <("$objdump" -t "$file")
    expect "debug sections in $program" "$("$objdump" -h "$file" | grep -c '\.debug')" "0"
done
check "the help file is in the zip" test -s "$work/Corvane MX Customisation/CV_MX_Customisation_Help/CV_MX_custom.chm"

notice="$work/Corvane MX Customisation/DEMO-PAYLOAD.txt"
case "$(basename "$zip")" in
    *-demo-payload.zip)
        check "DEMO-PAYLOAD.txt is in the demo zip" test -s "$notice"
        check "DEMO-PAYLOAD.txt says what the payload is" grep -q "DEMO payload" "$notice" ;;
    *)
        check "no DEMO-PAYLOAD.txt in a release with the agency's payload" test ! -e "$notice" ;;
esac
finish
