#!/bin/sh
# Compiles the help project into a .chm with chmcmd (Debian's fp-utils).
# Usage: build_chm.sh HELP_SOURCE_FOLDER OUTPUT_CHM STAGING_FOLDER
#
# chmcmd records each [ALIAS] target as the project folder's absolute path
# plus the file name, so on this machine context 2000 would point at
# "/home/.../help/main.htm", a topic that is not in the file, and the Help
# button would open nothing. Run with the project folder as the file-system
# root, the same targets come out as "/main.htm", which the viewer finds. So
# the project is staged together with chmcmd and the few libraries it loads,
# and chmcmd runs chrooted there: inside an unprivileged user namespace
# (`unshare -r`, no root needed), by plain chroot when already root, or under
# proot where neither is possible.
set -eu

source_folder="$1"
output="$2"
stage="$3"
project=CV_MX_custom.hhp
compiled=CV_MX_custom.chm

chmcmd_path="$(command -v chmcmd)" || { echo "build_chm.sh: chmcmd not found (Debian package fp-utils)" >&2; exit 1; }
chmcmd_path="$(readlink -f "$chmcmd_path")"

rm -rf "$stage"
mkdir -p "$stage/bin"
for file in "$source_folder"/*.htm "$source_folder"/*.css "$source_folder"/*.hhp "$source_folder"/*.hhc; do
    cp "$file" "$stage/"
done

# chmcmd and every shared object it loads, at the paths the loader expects.
# Besides what ldd lists, Free Pascal's thread support opens libpthread at
# start-up (without it chmcmd dies with runtime error 216), and its string
# conversions use glibc's UTF-16 converter.
cp "$chmcmd_path" "$stage/bin/chmcmd"
libraries="$(ldd "$chmcmd_path" | grep -o '/[^ ]*')"
libc_folder="$(dirname "$(printf '%s\n' "$libraries" | grep '/libc\.so\.6$')")"
for library in $libraries "$libc_folder/libpthread.so.0" \
               /usr/lib/x86_64-linux-gnu/gconv/gconv-modules.cache /usr/lib/x86_64-linux-gnu/gconv/UTF-16.so; do
    [ -e "$library" ] || continue
    mkdir -p "$stage$(dirname "$library")"
    cp "$(readlink -f "$library")" "$stage$library"
done

run_rooted() {
    # The command starts in "/", the staged project folder.
    if unshare -r --root="$stage" --wd=/ /bin/chmcmd --no-html-scan "/$project" >"$stage.log" 2>&1; then
        return 0
    fi
    if [ "$(id -u)" -eq 0 ] && unshare --root="$stage" --wd=/ /bin/chmcmd --no-html-scan "/$project" >"$stage.log" 2>&1; then
        return 0
    fi
    # Where user namespaces are not allowed (inside a chroot, or switched off),
    # proot does the same through ptrace.
    if command -v proot >/dev/null 2>&1 &&
       proot -r "$stage" -w / /bin/chmcmd --no-html-scan "/$project" >"$stage.log" 2>&1; then
        return 0
    fi
    return 1
}

if ! run_rooted; then
    cat "$stage.log" >&2 || true
    echo "build_chm.sh: cannot run chmcmd with the help folder as root (no user namespaces, not root, no proot);" >&2
    echo "build_chm.sh: compiling in place: the help file works, but its context numbers point nowhere." >&2
    (cd "$stage" && chmcmd --no-html-scan "$project" >"$stage.log" 2>&1) || { cat "$stage.log" >&2; exit 1; }
fi

if [ ! -s "$stage/$compiled" ]; then
    cat "$stage.log" >&2
    echo "build_chm.sh: chmcmd wrote no $compiled" >&2
    exit 1
fi
mkdir -p "$(dirname "$output")"
cp "$stage/$compiled" "$output"
