# Creates a Wine prefix set up for this project's tests, as the account that runs
# Wine. Usage: make_prefix PREFIX
make_prefix() {
    local prefix="$1"
    [ -f "$prefix/.actcust-ready" ] && return 0
    rm -rf "$prefix"
    WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -u >/dev/null 2>&1 </dev/null || true
    wineserver -w
    # Debian's Wine does not load its own fonts; "MS Sans Serif" must exist.
    ln -sf /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
    local reg="$prefix/.actcust.reg"
    cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
    WINEDEBUG=-all wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1 </dev/null
    wineserver -w
    touch "$prefix/.actcust-ready"
}
