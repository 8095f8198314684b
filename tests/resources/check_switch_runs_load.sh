#!/bin/sh
# What the windowed program loads, read from Wine's loader trace (+loaddll):
# the switch runs that deployment tools and scripts start load none of the
# window libraries (comctl32, gdi32, user32), whose start-up is most of a small
# program's; the dialog loads them when it opens, comctl32 as the side-by-side
# version 6 that the manifest asks for.
#
# The runs use a small MX installation in a temporary folder, with its
# mosswin.ini in the prefix's Windows folder, where the program looks for it
# (the one there before, if any, comes back afterwards), and the demo payload
# beside a copy of the program; every switch must end as it does on a real
# installation, so that each run takes its whole path.
# Usage: check_switch_runs_load.sh EMULATOR PROGRAM DEMO_PAYLOAD
set -u
emulator="$1"
program="$2"
demo_payload="$3"
. "$(dirname "$0")/binary_fields.sh"
: "${WINEPREFIX:?the prefix the tests run in}"

window_libraries="comctl32.dll gdi32.dll user32.dll"
windows_folder="$WINEPREFIX/drive_c/windows"
work="$(mktemp -d)"
saved="$work/saved"
mkdir "$saved"
for file in mosswin.ini mosswin.ini_cvcust; do
    [ -e "$windows_folder/$file" ] && mv "$windows_folder/$file" "$saved/"
done
dialog=""
put_back() {
    [ -n "$dialog" ] && kill "$dialog" 2>/dev/null
    for file in mosswin.ini mosswin.ini_cvcust; do
        rm -f "$windows_folder/$file"
        [ -e "$saved/$file" ] && mv "$saved/$file" "$windows_folder/"
    done
    rm -rf "$work"
}
trap put_back EXIT
trap 'exit 1' HUP INT TERM  # through put_back: a stopped check leaves the profile as it found it

# The folder as Wine names it: drive Z: is the root of the file system.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# MX with its own files, which a run backs up and replaces.
mx="$work/MX"
mkdir -p "$mx/Exec" "$mx/Sys" "$mx/Public Styles" "$mx/AU_styles/Austroads" "$mx/Bitmaps" "$mx/MXChangeAutoCAD"
for file in "Public Styles/MXRoad.pss" "Public Styles/MXRoad.fns" Sys/defmods.txt \
            MXChangeAutoCAD/mxacchange16.mnu MXChangeAutoCAD/mxacchange16.mns \
            MXChangeAutoCAD/mxacchange16.mnr MXChangeAutoCAD/mxacchange16.mnc; do
    printf "MX's own %s\r\n" "$file" >"$mx/$file"
done
folder="$work/Corvane MX Customisation"
mkdir "$folder"
cp -R "$demo_payload/." "$folder/"
cp "$program" "$folder/ActivateCustomisation.exe"
m="$(windows_path "$mx")"
printf '%s\r\n' "[LICINFO]" "Version =MX 2004 (5.0.1 test)" "[DIRECTORIES]" "MossExec=$m\\Exec\\" \
    "MossSys=$m\\Sys\\" "[METRIC LOCATIONS]" "PublicStyles=$m\\Public Styles\\" "PrivateStyles=" \
    "PrivateMacros=" "[MXAcChange16]" "MODELTABLE=$m\\Tables\\default.mbl" >"$windows_folder/mosswin.ini"

# run NAME: runs the copy with the arguments that follow NAME, its loader's
# trace in $work/NAME.trace, its output in $work/NAME.out; sets $status.
run() {
    name="$1"
    shift
    WINEDEBUG=+pid,+loaddll "$emulator" "$folder/ActivateCustomisation.exe" "$@" \
        >"$work/$name.out" 2>"$work/$name.trace" </dev/null
    status=$?
}

# loaded NAME: the DLLs the program's own process loaded (not those of Wine's
# services, which share the trace when they start), one a line in lower case.
loaded() {
    pid="$(sed -n 's/^\([0-9a-f]*\):[0-9a-f]*:trace:loaddll:.*\\ActivateCustomisation\.exe" at .*/\1/p' \
        "$work/$1.trace" | head -n 1)"
    [ -n "$pid" ] || return 0
    sed -n "s/^$pid:[0-9a-f]*:trace:loaddll:[^ ]* Loaded L\"\\([^\"]*\\)\".*/\\1/p" "$work/$1.trace" |
        sed 's/.*\\//' | tr 'A-Z' 'a-z'
}

listed() { printf '%s\n' "$1" | grep -q -x "$2"; }  # listed LINES LINE
unlisted() { ! listed "$@"; }

# Each switch with the exit code it has on this installation, in an order
# that lets each do all its work: the activation comes before the checks that
# compare with it, the restore after them, and the uninstallation's restore
# has a second activation to undo.
while read -r name expected arguments; do
    # shellcheck disable=SC2086
    run "$name" $arguments
    expect "$name: exit code of ActivateCustomisation.exe $arguments" "$status" "$expected"
    dlls="$(loaded "$name")"
    check "$name: the trace shows the program's process loading kernel32.dll" listed "$dlls" kernel32.dll
    for dll in $window_libraries; do
        check "$name: leaves $dll unloaded" unlisted "$dlls" "$dll"
    done
    [ "$status" = "$expected" ] || { echo "standard output and error of $name:"; cat "$work/$name.out"; }
done <<'SWITCHES'
status 0 /status
activate 0 /activate DIRI02
verify 0 /verify DIRI02
preview 0 /preview VUZO04
restore 0 /restore
activate_again 0 /activate DIRI02
uninstall 0 /uninstall
usage 0 /?
bad_switch 87 /install
SWITCHES

# The dialog: started without a switch, it loads the window libraries as it
# opens. Under a display it stays open, so it is ended once they are loaded.
WINEDEBUG=+pid,+loaddll "$emulator" "$folder/ActivateCustomisation.exe" >"$work/dialog.out" 2>"$work/dialog.trace" </dev/null &
dialog=$!
waited=0
until loaded dialog | grep -q -x comctl32.dll || ! kill -0 "$dialog" 2>/dev/null || [ "$waited" -ge 300 ]; do
    sleep 0.1
    waited=$((waited + 1))
done
kill "$dialog" 2>/dev/null
wait "$dialog" 2>/dev/null
dialog=""
dlls="$(loaded dialog)"
for dll in $window_libraries; do
    check "dialog: loads $dll" listed "$dlls" "$dll"
done
check "dialog: comctl32.dll is the side-by-side version 6" \
    grep -q -i 'Loaded L"[^"]*common-controls[^"]*_6\.[^"]*\\comctl32\.dll"' "$work/dialog.trace"
finish
