#!/usr/bin/env bash
# Builds the program and its tests and runs the whole suite with CTest under
# Wine, as an unprivileged account. Installs what is missing.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/scripts/lib/common.sh"

ensure_packages
work="$(account_work_folder "$repo" tests)"
if is_root; then
    copy_sources "$repo" "$work/src"
    src="$work/src"
else
    src="$repo"
fi
as_test_account "$work/home" "$work/prefix" bash "$src/scripts/lib/run-suite.sh" "$src" "$work"
