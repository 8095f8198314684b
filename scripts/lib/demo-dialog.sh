#!/usr/bin/env bash
# Opens the program's dialog on the demo installation. With a display (DISPLAY
# set) the dialog opens there and this waits until it is closed. Without one it
# opens under Xvfb once per DPI, a screenshot of the dialog is saved beside the
# prefix for each (dialog-96dpi.png, ...), and their paths are printed.
# Each DPI is set as the prefix's display scaling (HKCU\Control Panel\Desktop,
# LogPixels) for the program's run, and the prefix's own setting is put back
# afterwards. On a display only the first DPI is used. Without DPIs: 96 and 144
# under Xvfb (the README's two screenshots), the prefix's own setting on a display.
# Usage: demo-dialog.sh PROGRAM [DPI...]   (a Linux path; WINEPREFIX is the demo's prefix)
set -euo pipefail
exe="$1"
shift
: "${WINEPREFIX:?WINEPREFIX must name the demo prefix}"
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
for dpi in "$@"; do
    [[ "$dpi" =~ ^[1-9][0-9]*$ ]] || { echo "demo-dialog.sh: not a DPI: $dpi" >&2; exit 2; }
done

# A wineserver started without a display would keep the dialog off any display.
wineserver -k 2>/dev/null || true

# Shared with the Xvfb session below, which receives their definitions.
saved_dpi() {  # the prefix's LogPixels in decimal, or nothing when it has none
    local value
    value="$(wine reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null </dev/null | tr -d '\r' |
             awk '$1 == "LogPixels" { print $3 }')"
    [ -n "$value" ] && printf '%d\n' "$value"
    return 0
}
set_dpi() {  # set_dpi DPI: Wine reads it afresh in every process it starts
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 </dev/null
}
restore_dpi() {  # restore_dpi SAVED: SAVED as saved_dpi printed it; waits until it is saved
    if [ -n "$1" ]; then
        set_dpi "$1"
    else
        wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 </dev/null || true
    fi
    wineserver -w 2>/dev/null || true
}

# A display this account cannot open (root's, say, seen from the demo account)
# counts as none.
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    saved="$(saved_dpi)"
    trap 'restore_dpi "$saved"' EXIT
    [ $# -gt 0 ] && set_dpi "$1"
    echo
    echo "> ActivateCustomisation.exe   (the dialog is open on $DISPLAY; close it to go on)"
    status=0
    wine "$exe" || status=$?
    echo "(exit code $status)"
    exit 0
fi

[ $# -gt 0 ] || set -- 96 144
# A stand-in "convert" can satisfy a check for ImageMagick without its "import".
command -v import >/dev/null 2>&1 ||
    { echo "demo-dialog.sh: ImageMagick's import is missing (apt-get install imagemagick)" >&2; exit 1; }
echo
shots="$(dirname "$WINEPREFIX")"
# Inside Xvfb: per DPI, start the program, wait for its window, photograph it,
# close it; then put the prefix's DPI back.
{ declare -f saved_dpi set_dpi restore_dpi; cat <<'INNER'; } |
set -euo pipefail
exe="$1" shots="$2"
shift 2
saved="$(saved_dpi)"
trap 'wineserver -k 2>/dev/null || true; restore_dpi "$saved"' EXIT
for dpi in "$@"; do
    shot="$shots/dialog-${dpi}dpi.png"
    rm -f "$shot"
    set_dpi "$dpi"
    wine "$exe" >/dev/null 2>&1 </dev/null &
    window=""
    for _ in $(seq 1 120); do
        window="$(xdotool search --name '^Activate Customisation$' 2>/dev/null | head -n1 || true)"
        [ -n "$window" ] && break
        sleep 0.25
    done
    if [ -z "$window" ]; then
        echo "demo-dialog.sh: the dialog did not appear at $dpi DPI" >&2
        exit 1
    fi
    sleep 1.5   # let it paint
    import -window "$window" "$shot"
    wineserver -k 2>/dev/null || true
    wait || true
    echo "Screenshot of the dialog at $dpi DPI: $shot"
done
INNER
    xvfb-run -a -s "-screen 0 1600x1200x24" bash -s "$exe" "$shots" "$@"
