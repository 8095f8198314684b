# Shared by the project's scripts: packages, the unprivileged test account and
# Wine prefixes. Source it; it defines functions only.

# Debian packages the build, the tests and the demo need, by a command (or an
# absolute path) each provides.
ACTCUST_PACKAGES="cmake:cmake x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64 wine:wine /usr/lib/wine/wine64:wine64
xvfb-run:xvfb xauth:xauth import:imagemagick xdotool:xdotool chmcmd:fp-utils enum_chmLib:libchm-bin
setpriv:util-linux tar:tar /usr/share/wine/fonts/sserife.fon:fonts-wine
proot:proot wixl:wixl msibuild:msitools zip:zip unzip:unzip osslsigncode:osslsigncode openssl:openssl"

ensure_packages() {
    local missing="" entry
    for entry in $ACTCUST_PACKAGES; do
        local need="${entry%%:*}"
        if [[ "$need" == /* ]]; then [ -e "$need" ]; else command -v "$need" >/dev/null 2>&1; fi ||
            missing="$missing ${entry#*:}"
    done
    [ -f /usr/src/googletest/CMakeLists.txt ] || missing="$missing googletest"
    [ -z "$missing" ] && return 0
    echo "Installing:$missing" >&2
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    # With recommends: Wine's X11 driver and fonts come as recommended packages.
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
}

# As root, Wine ignores read-only attributes and permissions, so tests and the
# demo run as this unprivileged account, which needs no passwd entry.
ACTCUST_UID="${ACTCUST_UID:-4242}"

is_root() { [ "$(id -u)" -eq 0 ]; }

# Runs a command as the test account (or as the caller when not root) with a
# clean environment: HOME and WINEPREFIX as given, DISPLAY and
# ACTCUST_CTEST_ARGS when set.
# The command runs without address-space randomisation, and so does every
# process it starts: while it is on, about one Wine start in 8000 exits at once
# with code 1 (cmake/wine-run.sh says why), and not only tests start Wine here
# but also the prefix set-up, Wine's services and the demo.
# Usage: as_test_account HOME PREFIX command...
as_test_account() {
    local home="$1" prefix="$2"
    shift 2
    local envs=(PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" WINEPREFIX="$prefix" LANG=C.UTF-8)
    [ -n "${DISPLAY:-}" ] && envs+=(DISPLAY="$DISPLAY")
    [ -n "${XAUTHORITY:-}" ] && envs+=(XAUTHORITY="$XAUTHORITY")
    [ -n "${ACTCUST_CTEST_ARGS:-}" ] && envs+=(ACTCUST_CTEST_ARGS="$ACTCUST_CTEST_ARGS")
    local layout=(setarch "$(uname -m)" --addr-no-randomize)
    if ! "${layout[@]}" true 2>/dev/null; then
        echo "Address-space randomisation cannot be switched off here: Wine may fail to start now and then." >&2
        layout=()
    fi
    if is_root; then
        setpriv --reuid="$ACTCUST_UID" --regid="$ACTCUST_UID" --clear-groups env -i "${envs[@]}" "${layout[@]}" "$@"
    else
        env -i "${envs[@]}" "${layout[@]}" "$@"
    fi
}

# A folder the test account owns: under $ACTCUST_WORK_ROOT when set (so that
# several checkouts can test side by side), else under /var/tmp when root (the checkout may lie
# below a folder it cannot enter), otherwise below the checkout's build folder.
# Usage: account_work_folder REPO NAME
account_work_folder() {
    local repo="$1" name="$2" folder
    if [ -n "${ACTCUST_WORK_ROOT:-}" ]; then
        folder="$ACTCUST_WORK_ROOT/$name"
    elif is_root; then
        folder="/var/tmp/activate-customisation-$(printf '%s' "$repo" | md5sum | cut -c1-8)/$name"
    else
        folder="$repo/build/$name"
    fi
    mkdir -p "$folder"
    is_root && chown "$ACTCUST_UID:$ACTCUST_UID" "$(dirname "$folder")" "$folder"
    printf '%s\n' "$folder"
}

# Copies the checkout's files (not its build output nor .git) to DEST, owned by
# the test account.
copy_sources() {
    local repo="$1" dest="$2"
    rm -rf "$dest"
    mkdir -p "$dest"
    tar -C "$repo" --exclude=./build --exclude=./.git -cf - . | tar -C "$dest" -xf -
    is_root && chown -R "$ACTCUST_UID:$ACTCUST_UID" "$dest"
    return 0
}

# Installs what is missing, then runs scripts/lib/SCRIPT as the test account in
# its work folder NAME, with the sources and the work folder as arguments.
# Usage: run_as_account REPO NAME SCRIPT
run_as_account() {
    local repo="$1" name="$2" script="$3" work src
    ensure_packages
    work="$(account_work_folder "$repo" "$name")"
    src="$repo"
    if is_root; then
        copy_sources "$repo" "$work/src"
        src="$work/src"
    fi
    as_test_account "$work/home" "$work/prefix" bash "$src/scripts/lib/$script" "$src" "$work"
}
