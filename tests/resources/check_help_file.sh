#!/bin/sh
# Checks the compiled help file: every page and the contents are in it, the
# window the Help button names exists, and context 2000 leads to the main page
# by a name the viewer can find inside the file (not a path of the build host).
# Usage: check_help_file.sh CHM HELP_SOURCE_FOLDER
set -u
chm="$1"
sources="$2"
. "$(dirname "$0")/binary_fields.sh"

[ -s "$chm" ] || { echo "FAIL: no help file at $chm"; exit 1; }
expect "file signature" "$(head -c 4 "$chm")" "ITSF"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
extract_chmLib "$chm" "$work/chm" >/dev/null || { echo "FAIL: extract_chmLib cannot read $chm"; exit 1; }
strings_file="$work/chm/#STRINGS"

# Every page of the help folder, the stylesheet and the contents.
for page in "$sources"/*.htm "$sources"/*.css "$sources"/*.hhc; do
    name="$(basename "$page")"
    check "$name is in the help file" test -s "$work/chm/$name"
done

# Every contents entry and every link between pages leads to a page in the file.
for target in $(grep -o -i 'name="Local" value="[^"]*"' "$work/chm/CV_MX_custom.hhc" | sed 's/.*value="//; s/"$//') \
              $(cat "$work"/chm/*.htm | grep -o 'href="[^"#:]*' | sed 's/href="//' | sort -u); do
    check "link target $target is in the help file" test -s "$work/chm/$target"
done

# Context numbers: #IVB is a byte count, then (context, offset into #STRINGS) pairs.
ivb="$work/chm/#IVB"
check "the help file maps context numbers (#IVB)" test -s "$ivb"
check "the help file has a strings table (#STRINGS)" test -s "$strings_file"
if [ -s "$ivb" ] && [ -s "$strings_file" ]; then
    pairs=$(($(u32 "$ivb" 0) / 8))
    target=""
    i=0
    while [ "$i" -lt "$pairs" ]; do
        if [ "$(u32 "$ivb" $((4 + 8 * i)))" = 2000 ]; then
            target="$(c_string "$strings_file" "$(u32 "$ivb" $((8 + 8 * i)))")"
        fi
        i=$((i + 1))
    done
    expect "topic of context 2000" "$target" "/main.htm"
fi

# No string names a path of the build host: compiled outside its own root,
# chmcmd stores topics as "/<host folders>/main.htm".
host_paths="$(tr '\0' '\n' <"$strings_file" | grep '^/.*/')"
expect "strings naming host paths" "$host_paths" ""

# The window the Help button asks for: #WINDOWS is a count and an entry size,
# then entries whose third field is the window name's offset in #STRINGS.
windows="$work/chm/#WINDOWS"
check "the help file defines windows (#WINDOWS)" test -s "$windows"
if [ -s "$windows" ]; then
    count="$(u32 "$windows" 0)"
    entry_size="$(u32 "$windows" 4)"
    names=""
    i=0
    while [ "$i" -lt "$count" ]; do
        names="$names$(c_string "$strings_file" "$(u32 "$windows" $((8 + i * entry_size + 8)))") "
        i=$((i + 1))
    done
    expect "window names" "$names" "MyDefault "
fi

finish
