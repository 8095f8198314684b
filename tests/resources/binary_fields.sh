# Little-endian fields and strings of binary files, for the resource checks.
# Source it; it defines functions only.

fail_count=0

# u8/u16/u32 FILE OFFSET: the unsigned value at OFFSET.
u8()  { od -An -v -t u1 -j "$2" -N 1 "$1" | tr -d ' \n'; }
u16() { od -An -v -t u2 --endian=little -j "$2" -N 2 "$1" | tr -d ' \n'; }
u32() { od -An -v -t u4 --endian=little -j "$2" -N 4 "$1" | tr -d ' \n'; }

# c_string FILE OFFSET: the zero-terminated string at OFFSET.
c_string() { tail -c +"$(($2 + 1))" "$1" | tr '\0' '\n' | head -n 1; }

file_size() { wc -c <"$1" | tr -d ' '; }

# expect WHAT ACTUAL EXPECTED: records a failure when they differ.
expect() {
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1: got '$2', expected '$3'"
        fail_count=$((fail_count + 1))
    fi
}

# check WHAT COMMAND...: records a failure when the command fails.
check() {
    what="$1"
    shift
    if ! "$@"; then
        echo "FAIL: $what"
        fail_count=$((fail_count + 1))
    fi
}

finish() {
    if [ "$fail_count" -ne 0 ]; then
        echo "$fail_count check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}
