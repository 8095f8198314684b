#!/usr/bin/env bash
# Measures what a switch run costs under Wine: builds the programs (Release) and
# a minimal console program making only the same Win32 calls, lays out a demo MX
# installation in a Wine prefix of its own, and prints the medians of RUNS warm
# runs (default 15) of /status and /activate for each, with the console twin's
# and the windowed program's ratios to the minimal one and whether they meet
# their targets (ratios of medians: the twin's /status and /activate at most
# 1.10x, the windowed program's /activate at most 1.50x). Installs what is missing.
# Not part of the suite: timings on a shared machine make no test.
# Usage: benchmark.sh [RUNS]
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-15}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "Usage: benchmark.sh [RUNS]   (RUNS: warm runs per program and switch)" >&2; exit 2; }
. "$repo/scripts/lib/common.sh"

# As run_as_account does, with the number of runs passed on.
ensure_packages
work="$(account_work_folder "$repo" bench)"
src="$repo"
if is_root; then
    copy_sources "$repo" "$work/src"
    src="$work/src"
fi
as_test_account "$work/home" "$work/prefix" bash "$src/scripts/lib/run-benchmark.sh" "$src" "$work" "$runs"
