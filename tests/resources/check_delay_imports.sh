#!/bin/sh
# Checks which DLLs a program has the loader map at its start (its import
# directory) and which it leaves to the first call into them (its delay-load
# descriptors). The window libraries, comctl32, gdi32 and user32, cost most of
# a small program's start (under Wine comctl32's even starts Wine's desktop
# process), so neither program imports them: the windowed program delay-loads
# exactly those three, for its dialog; the console twin delay-loads nothing.
#
# GNU ld leaves the optional header's delay-import directory entry empty (the
# delay-load helper does not need it, nor does the Windows loader), so the
# descriptors are found in the image itself: 32-byte records whose attributes
# word is 1 (addresses are relative), whose name, module handle, address and
# name tables lie inside the image, whose time stamp is 0, and whose name is
# that of a DLL. MSVC's descriptors have the same shape.
# Usage: check_delay_imports.sh PROGRAM OBJDUMP window|console
set -u
program="$1"
objdump="$2"
kind="$3"
. "$(dirname "$0")/binary_fields.sh"

window_libraries="comctl32.dll gdi32.dll user32.dll"

lower() { tr 'A-Z' 'a-z'; }

# The DLLs of the import directory, one a line in lower case.
imported_dlls() { "$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | lower; }

# The file offset of an address relative to the image base, from the section
# table; empty when no section holds it.
pe_header="$(u32 "$program" 60)"
section_count="$(u16 "$program" $((pe_header + 6)))"
optional_header_size="$(u16 "$program" $((pe_header + 20)))"
image_size="$(u32 "$program" $((pe_header + 24 + 56)))"
sections=$((pe_header + 24 + optional_header_size))
file_offset() {
    i=0
    while [ "$i" -lt "$section_count" ]; do
        entry=$((sections + 40 * i))
        start="$(u32 "$program" $((entry + 12)))"
        raw_size="$(u32 "$program" $((entry + 16)))"
        if [ "$1" -ge "$start" ] && [ "$1" -lt $((start + raw_size)) ]; then
            echo $(($1 - start + $(u32 "$program" $((entry + 20)))))
            return
        fi
        i=$((i + 1))
    done
}

# The names of the DLLs the delay-load descriptors name, one a line in lower case.
delay_loaded_dlls() {
    od -An -v -t u4 -w4 "$program" | awk -v limit="$image_size" '
        function inside(rva) { return rva > 0 && rva < limit }
        { word[NR - 1] = $1 + 0 }
        END {
            for (i = 0; i + 7 < NR; i++) {
                if (word[i] == 1 && word[i + 7] == 0 && inside(word[i + 1]) && inside(word[i + 2]) &&
                    inside(word[i + 3]) && inside(word[i + 4])) print word[i + 1]
            }
        }' |
        while read -r name_rva; do
            offset="$(file_offset "$name_rva")"
            [ -n "$offset" ] && c_string "$program" "$offset"
        done | grep -i -x '[a-z0-9_.-]*\.dll' | lower | sort -u
}

imports="$(imported_dlls)"
imported() { printf '%s\n' "$imports" | grep -q -x "$1"; }
not_imported() { ! imported "$1"; }
check "the import directory is read (it lists kernel32.dll)" imported kernel32.dll
for dll in $window_libraries; do
    check "$dll is not imported (mapped at start-up)" not_imported "$dll"
done

delayed="$(delay_loaded_dlls | tr '\n' ' ' | sed 's/ $//')"
if [ "$kind" = window ]; then
    expect "the DLLs loaded at the first call into them" "$delayed" "$window_libraries"
else
    expect "the DLLs loaded at the first call into them" "$delayed" ""
fi
finish
