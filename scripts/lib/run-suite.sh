#!/usr/bin/env bash
# Runs as the test account: configure, build, prepare the prefix, run CTest.
# Usage: run-suite.sh SOURCE WORK
set -euo pipefail
src="$1" work="$2"
. "$src/scripts/lib/prefix.sh"
mkdir -p "$HOME"

cmake -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-mingw64.cmake" \
      -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j"$(nproc)"
make_prefix "$WINEPREFIX"

# GUI tests need a display; everything runs inside one Xvfb so that the
# persistent wineserver knows it from the start.
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$src/scripts/lib/ctest-in-display.sh" "$work/build"
