#!/usr/bin/env bash
# Builds the program and its tests and runs the whole suite with CTest under
# Wine, as an unprivileged account. Installs what is missing.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/scripts/lib/common.sh"
run_as_account "$repo" tests run-suite.sh
