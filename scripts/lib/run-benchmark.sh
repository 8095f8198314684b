#!/usr/bin/env bash
# Runs as the test account: builds the windowed program, its console twin and
# the minimal program (bench/), lays out the demo installation with all three in
# the payload folder, warms Wine, then times RUNS runs of each program per
# switch and prints the medians and the ratios to the minimal program, each
# ratio with its target and whether it is met.
# Usage: run-benchmark.sh SOURCE WORK RUNS
set -euo pipefail
src="$1" work="$2" runs="$3"
. "$src/scripts/lib/prefix.sh"
mkdir -p "$HOME"
# Headless whatever the caller has: a display changes what the windowed
# program's start costs.
unset DISPLAY XAUTHORITY
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
build="$work/build"
warmups=2   # rounds run and thrown away before the timed ones

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-mingw64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DBUILD_TESTING=OFF -DBUILD_BENCHMARK=ON >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$build" -j"$(nproc)" --target ActivateCustomisation ActivateCustomisationConsole MinimalSwitches \
      >"$work/build.log" || { cat "$work/build.log"; exit 1; }
make_prefix "$WINEPREFIX"
payload="$(dirname "$(bash "$src/scripts/lib/make-demo.sh" "$build")")"
cp "$build/ActivateCustomisation.com" "$build/bench/MinimalSwitches.exe" "$payload/"

# Every /activate run is a first activation, as a deployment makes on a
# workstation that has MX alone: the installation as make-demo.sh left it,
# without backups or log, is put back before each (untimed).
drive="$WINEPREFIX/drive_c"
tar -C "$drive" -cf "$work/installation.tar" MX windows/mosswin.ini
restore_installation() {
    rm -rf "$drive/MX" "$drive/windows/mosswin.ini_cvcust" "$payload/Actions_Log.txt"
    tar -C "$drive" -xf "$work/installation.tar"
}

# A persistent wineserver with Wine's services started, before anything is
# timed; one left running in this prefix (by a benchmark that was stopped, say)
# is stopped first. The server's CPU time is Wine's work on the programs'
# behalf: this prefix's runs in a folder named after the prefix's device and inode.
server=""
start_wine() {
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1
    local suffix process
    suffix="/server-$(printf '%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")"
    server=""
    for process in /proc/[0-9]*; do
        [[ "$(readlink "$process/cwd" 2>/dev/null)" == *"$suffix" ]] || continue
        [[ "$(cat "$process/comm" 2>/dev/null)" == wineserver* ]] && server="${process#/proc/}"
    done
    return 0
}
start_wine
trap 'wineserver -k 2>/dev/null || true' EXIT

programs=(minimal twin windowed)
declare -A program=(
    [minimal]="$(winepath -w "$payload/MinimalSwitches.exe")"
    [twin]="$(winepath -w "$payload/ActivateCustomisation.com")"
    [windowed]="$(winepath -w "$payload/ActivateCustomisation.exe")"
)
tick_us=$((1000000 / $(getconf CLK_TCK)))

server_ticks() {  # server_ticks VAR: the wineserver's user+sys clock ticks, 0 when unknown
    local -a stat=(0 0 0 0 0 0 0 0 0 0 0 0 0 0 0)
    [ -n "$server" ] && read -r -a stat <"/proc/$server/stat"
    printf -v "$1" '%d' $((stat[13] + stat[14]))
}
times_us() {  # times_us FILE VAR: children's user+sys in microseconds, from bash's times output
    local self children
    { read -r self; read -r children; } <"$1"
    [[ "$children" =~ ^([0-9]+)m([0-9]+)\.([0-9]+)s\ ([0-9]+)m([0-9]+)\.([0-9]+)s$ ]] ||
        { echo "run-benchmark.sh: unexpected times output: $children" >&2; exit 1; }
    local fraction1="${BASH_REMATCH[3]}000000" fraction2="${BASH_REMATCH[6]}000000"
    printf -v "$2" '%d' $(( (10#${BASH_REMATCH[1]} + 10#${BASH_REMATCH[4]}) * 60000000 +
                            (10#${BASH_REMATCH[2]} + 10#${BASH_REMATCH[5]}) * 1000000 +
                            10#${fraction1:0:6} + 10#${fraction2:0:6} ))
}

# Runs PROGRAM with ARGS once under Wine; with a RESULT label, appends
# "LABEL NAME wall_us cpu_us server_us" to the results. Between the two
# readings nothing but the run forks, so the CPU difference is the run's own.
timed_run() {  # timed_run LABEL|- NAME ARGS...
    local label="$1" name="$2" status cpu0 cpu1 ticks0 ticks1 wall0 wall1
    shift 2
    server_ticks ticks0
    times >"$work/times0"
    wall0="${EPOCHREALTIME/[.,]/}"
    wine "${program[$name]}" "$@" >/dev/null 2>&1 </dev/null && status=0 || status=$?
    wall1="${EPOCHREALTIME/[.,]/}"
    times >"$work/times1"
    server_ticks ticks1
    if [ "$status" -ne 0 ]; then
        echo "run-benchmark.sh: $name $* exited with $status; the runs would not do the same work" >&2
        exit 1
    fi
    [ "$label" = - ] && return 0
    times_us "$work/times0" cpu0
    times_us "$work/times1" cpu1
    echo "$label $name $((wall1 - wall0)) $((cpu1 - cpu0)) $(((ticks1 - ticks0) * tick_us))" >>"$work/results.txt"
}

# The MX files and mosswin.ini as an activation leaves them, to check that
# each program did the same work.
installation_digest() {
    (cd "$drive" && find MX windows/mosswin.ini windows/mosswin.ini_cvcust -type f -print0 | sort -z |
        xargs -0 md5sum | md5sum)
}

# Runs every program of NAMES once per round: RUNS rounds after the warm-up
# ones, each starting with a different program so that none always follows
# the same one, and the machine's changing load falls on all alike.
measure() {  # measure LABEL RESTORE(yes|no) "NAMES" ARGS...
    local label="$1" restore="$2" round start i name
    local -a names
    read -r -a names <<<"$3"
    shift 3
    for ((round = -warmups; round < runs; round++)); do
        start=$(((round + warmups) % ${#names[@]}))
        for ((i = 0; i < ${#names[@]}; i++)); do
            name="${names[(start + i) % ${#names[@]}]}"
            [ "$restore" = yes ] && restore_installation
            timed_run "$([ "$round" -lt 0 ] && echo - || echo "$label")" "$name" "$@"
        done
    done
}

declare -A digest
for name in "${programs[@]}"; do
    restore_installation
    timed_run - "$name" /activate VUZO04
    digest[$name]="$(installation_digest)"
    if [ "${digest[$name]}" != "${digest[minimal]}" ]; then
        echo "run-benchmark.sh: /activate by $name left the installation unlike the minimal program's" >&2
        exit 1
    fi
done

# The calls into KERNEL32 and ADVAPI32 that PROGRAM itself makes, from Wine's
# relay trace (those whose return address lies in the program's image), one a
# line with handles, buffers and sizes left out. Left out too: what only the
# twin does, reading its command line as UTF-16 and setting up its console,
# and the programs' own names.
program_calls() {  # program_calls NAME ARGS...
    local name="$1"
    shift
    WINEDEBUG=+relay wine "${program[$name]}" "$@" 2>&1 >/dev/null </dev/null |
        grep -a -E '^[0-9a-f]+:Call (KERNEL32|ADVAPI32)\..* ret=0*14[0-9a-f]{7}$' |
        sed -E 's/^[0-9a-f]+:Call [A-Z0-9]+\.//; s/ ret=.*//; s/\b[0-9a-f]{8,16}\b//g' |
        grep -v -E '^(GetCommandLineW|GetStdHandle|GetFileType|WideCharToMultiByte)\(' |
        sed -E 's/ActivateCustomisation\.com|MinimalSwitches\.exe/PROGRAM/g; s/MXCustomisation\.[A-Za-z]+/MXCustomisation.LOCK/g' ||
        true
}

# The yardstick holds only while the minimal program makes the calls the
# twin's run makes: when the run changes, bench/minimal_switches.cpp must too.
for switch in "/status" "/activate VUZO04"; do
    for name in minimal twin; do
        restore_installation
        # shellcheck disable=SC2086
        program_calls "$name" $switch >"$work/calls-$name.txt"
    done
    if [ ! -s "$work/calls-twin.txt" ]; then
        echo "run-benchmark.sh: Wine's relay trace showed no call of the twin's $switch" >&2
        exit 1
    fi
    if ! diff "$work/calls-minimal.txt" "$work/calls-twin.txt" >"$work/calls.diff"; then
        echo "run-benchmark.sh: for $switch the minimal program's calls differ from the twin's" \
             "(< minimal, > twin; bench/minimal_switches.cpp must follow the run):" >&2
        head -n 40 "$work/calls.diff" >&2
        exit 1
    fi
done

: >"$work/results.txt"
echo "Timing $runs warm runs per program and switch (and $warmups untimed rounds first)..."
restore_installation
# All three programs in the same rounds, so that the windowed program's ratio
# meets the same load as the twin's. Its switch runs load none of the window
# libraries (the suite checks it), so they no longer start Wine's desktop
# process, which outlived a run by about a second and slowed whatever came next.
measure /status no "${programs[*]}" /status
measure /activate yes "${programs[*]}" /activate VUZO04
restore_installation

echo
read -r load _ </proc/loadavg
awk -v runs="$runs" -v server="$server" -v wine="$(wine --version)" -v load="$load" -v cpus="$(nproc)" '
function sorted(list, values,    n, i, j, t) {  # splits list into values, sorted; returns the count
    n = split(list, values, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && values[j - 1] + 0 > values[j] + 0; j--) {
        t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
    }
    return n
}
function median(list,    n, values) {
    n = sorted(list, values)
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
}
function least(list,    values) { sorted(list, values); return values[1] }
function mean(list,    n, values, i, sum) {
    n = split(list, values, " ")
    for (i = 1; i <= n; i++) sum += values[i]
    return sum / n
}
{ wall[$1, $2] = wall[$1, $2] " " $3; cpu[$1, $2] = cpu[$1, $2] " " $4; srv[$1, $2] = srv[$1, $2] " " $5 }
END {
    split("/status /activate", switches, " ")
    split("minimal twin windowed", names, " ")
    title["minimal"] = "minimal program"; title["twin"] = "ActivateCustomisation.com"
    title["windowed"] = "ActivateCustomisation.exe"
    printf "Switch runs under %s, headless, warm wineserver, %d runs each.\n", wine, runs
    printf "wall: start to exit of `wine PROGRAM SWITCH` from the shell, median and fastest run;\n"
    printf "CPU: user+sys of that process, median (1 ms steps)"
    if (server) printf ";\nwineserver: its CPU during the run, mean (10 ms ticks)"
    printf ".\n\n%-10s %-26s %12s %8s %7s %11s\n", "", "", "wall median", "fastest", "CPU", server ? "wineserver" : ""
    for (s = 1; s <= 2; s++) for (p = 1; p <= 3; p++) {
        key = switches[s] SUBSEP names[p]
        mw[key] = median(wall[key]) / 1000; fw[key] = least(wall[key]) / 1000; mc[key] = median(cpu[key]) / 1000
        printf "%-10s %-26s %9.1f ms %5.1f ms %4.0f ms", p == 1 ? switches[s] : "", title[names[p]], mw[key], fw[key],
               mc[key]
        if (server) printf " %8.1f ms", mean(srv[key]) / 1000
        printf "\n"
    }
    # The targets, as ratios of wall-clock medians: the twin is for scripts and
    # prompts that run it often; the windowed program is what deployment tools
    # start, and it does its switches without loading the window libraries.
    target["/status", "twin"] = 1.10; target["/activate", "twin"] = 1.10
    target["/activate", "windowed"] = 1.50
    printf "\nRatios to the minimal program: wall-clock medians against their targets; fastest run and CPU\n"
    printf "%-10s %-26s %12s %7s %-8s %8s %7s\n", "", "", "wall median", "target", "", "fastest", "CPU"
    targets = 0; met = 0
    for (s = 1; s <= 2; s++) for (p = 2; p <= 3; p++) {
        key = switches[s] SUBSEP names[p]; base = switches[s] SUBSEP "minimal"
        rw = sprintf("%.2f", mw[key] / mw[base]) + 0   # judged as printed
        printf "%-10s %-26s %11.2fx", p == 2 ? switches[s] : "", title[names[p]], rw
        if (key in target) {
            targets++
            if (rw <= target[key]) met++
            printf " %6.2fx %-8s", target[key], rw <= target[key] ? "met" : "NOT met"
        } else printf " %7s %-8s", "-", ""
        printf " %7.2fx", fw[key] / fw[base]
        if (mc[base]) printf " %6.2fx\n", mc[key] / mc[base]
        else printf " %7s\n", "-"
    }
    printf "\nTargets met: %d of %d.\n", met, targets
    if (load + 0 > cpus / 2) {
        printf "The load average was %s on %d CPUs: the wall times are mostly waits for a CPU, and\n", load, cpus
        printf "the ratios move from one benchmark to the next; the CPU column is the steadier one.\n"
    }
}' "$work/results.txt"
echo "Each run's figures (switch program wall_us cpu_us wineserver_us): $work/results.txt"
