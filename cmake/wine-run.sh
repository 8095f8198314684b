#!/bin/sh
# Runs a Windows program under Wine for CTest. A forgotten WINEPREFIX would
# silently build a large ~/.wine, so it is required.
if [ -z "${WINEPREFIX:-}" ]; then
    echo "wine-run.sh: WINEPREFIX is not set" >&2
    exit 125
fi
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Debian's wine64 comes without Wine's preloader, so nothing keeps the C
# library's heap off the addresses Wine must own. The kernel starts the heap of
# a non-PIE program such as wine64 at a random place in the 1 GB above it; about
# one start in 8000 the heap covers 0x7ffe0000, Wine cannot map its shared user
# data page there and exits with code 1 within milliseconds, before the program
# runs, saying why only on its err channel (so nothing at all under -all).
# Without address-space randomisation the heap starts right after wine64, 47 MB
# below that page, and every Wine process this one starts inherits the setting.
arch="$(uname -m)"
if setarch "$arch" --addr-no-randomize true 2>/dev/null; then
    exec setarch "$arch" --addr-no-randomize wine "$@"
fi
echo "wine-run.sh: address-space randomisation cannot be switched off here; Wine may fail to start" >&2
exec wine "$@"
