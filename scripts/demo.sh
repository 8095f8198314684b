#!/usr/bin/env bash
# Builds the program, lays out a demo MX installation afresh in a Wine prefix of
# its own (never the user's), and runs the program there. Installs what is missing.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/scripts/lib/common.sh"

ensure_packages
work="$(account_work_folder "$repo" demo)"
if is_root; then
    copy_sources "$repo" "$work/src"
    src="$work/src"
else
    src="$repo"
fi
as_test_account "$work/home" "$work/prefix" bash "$src/scripts/lib/run-demo.sh" "$src" "$work"
