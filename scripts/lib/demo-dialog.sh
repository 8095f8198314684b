#!/usr/bin/env bash
# Opens the program's dialog on the demo installation. With a display (DISPLAY
# set) the dialog opens there and this waits until it is closed. Without one it
# opens under Xvfb, a screenshot of the dialog is saved beside the prefix, and
# its path is printed.
# Usage: demo-dialog.sh PROGRAM   (a Linux path; WINEPREFIX is the demo's prefix)
set -euo pipefail
exe="$1"
: "${WINEPREFIX:?WINEPREFIX must name the demo prefix}"
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# A wineserver started without a display would keep the dialog off any display.
wineserver -k 2>/dev/null || true

# A display this account cannot open (root's, say, seen from the demo account)
# counts as none.
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo
    echo "> ActivateCustomisation.exe   (the dialog is open on $DISPLAY; close it to go on)"
    status=0
    wine "$exe" || status=$?
    echo "(exit code $status)"
    exit 0
fi

shot="$(dirname "$WINEPREFIX")/dialog-screenshot.png"
rm -f "$shot"
# Inside Xvfb: start the program, wait for its window, photograph it, close it.
xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$exe" "$shot" <<'INNER'
set -euo pipefail
exe="$1" shot="$2"
wine "$exe" >/dev/null 2>&1 </dev/null &
window=""
for _ in $(seq 1 120); do
    window="$(xdotool search --name '^Activate Customisation$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.25
done
if [ -z "$window" ]; then
    echo "demo-dialog.sh: the dialog did not appear" >&2
    wineserver -k 2>/dev/null || true
    exit 1
fi
sleep 1.5   # let it paint
import -window "$window" "$shot"
wineserver -k 2>/dev/null || true
INNER
echo
echo "Screenshot of the dialog: $shot"
