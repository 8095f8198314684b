#!/usr/bin/env bash
# Starts Wine's services once, outside CTest's output pipe (otherwise every test
# pays their start-up and the first may hang), then runs CTest.
set -uo pipefail
build="$1"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1
cd "$build"
# ACTCUST_CTEST_ARGS (say "-R Restore") narrows the run while working on one part.
# shellcheck disable=SC2086
ctest --output-on-failure --timeout 300 ${ACTCUST_CTEST_ARGS:-}
status=$?
wineserver -k
exit $status
