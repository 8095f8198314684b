#!/usr/bin/env bash
# Runs as the demo account: build, lay out the demo installation, run the program.
# Usage: run-demo.sh SOURCE WORK
set -euo pipefail
src="$1" work="$2"
. "$src/scripts/lib/prefix.sh"
mkdir -p "$HOME"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

cmake -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-mingw64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
make_prefix "$WINEPREFIX"
exe="$(bash "$src/scripts/lib/make-demo.sh" "$work/build")"
win_exe="$(winepath -w "$exe")"

twin="${exe%.exe}.com"
show() {  # show SWITCHES...: run the console twin as an administrator's script would
    echo
    echo "> ActivateCustomisation $*"
    local status=0
    wine "$twin" "$@" || status=$?
    echo "(exit code $status)"
}

echo "Demo installation in $WINEPREFIX (program: $win_exe)"
show /status
show /activate VUZO04   # prints each log entry as it is written
show /status
show /verify            # compliant: the workstation is as the run left it

bash "$src/scripts/lib/demo-dialog.sh" "$exe"
wineserver -k 2>/dev/null || true
