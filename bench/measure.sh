# shellcheck shell=sh
# What the bench scripts share, sourced by them: `. "$here/measure.sh"`.
# Results come back in variables, never through a command substitution, so
# that a failed run ends the script itself and not a subshell of it.

# fail MESSAGE...: the message on standard error, then the script ends with
# status 1.
fail() {
    echo "$0: $*" >&2
    exit 1
}

# run_timed TIME_FILE COMMAND [ARGUMENT...]: runs the command once under GNU
# time, its standard output to /dev/null, and sets `seconds` (wall clock)
# and `kilobytes` (largest resident set). A run that fails ends the script.
run_timed() {
    time_file=$1
    shift
    /usr/bin/time -f "%e %M" -o "$time_file" "$@" > /dev/null || fail "failed: $*"
    # shellcheck disable=SC2034 # the caller reads them
    read -r seconds kilobytes < "$time_file"
}

# least A B: the smaller of two numbers; B when A is empty (no figure yet).
least() {
    awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'
}

# largest A B: the larger of two numbers.
largest() {
    awk -v a="$1" -v b="$2" 'BEGIN { print (b > a) ? b : a }'
}
