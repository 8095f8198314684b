#!/usr/bin/env bash
# Builds the program, lays out a demo MX installation afresh in a Wine prefix of
# its own (never the user's), and runs the program there. Installs what is missing.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/scripts/lib/common.sh"
run_as_account "$repo" demo run-demo.sh
