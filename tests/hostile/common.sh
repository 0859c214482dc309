# Shared by the hostile checks: sourced with the driver's path in $driver and a fresh folder in
# $work. Counts go into the variables below and are printed by report.

tries=0 crashes=0 hangs=0 damaged=0 lost=0

# Runs the driver with a time limit; counts a hang (time out) or a crash (any signal, or an error
# report of the sanitizers). Extra arguments after -- go to the driver. Output goes to $out.
drive() {
    local limit=$1 out=$2
    shift 2
    local status=0
    timeout --signal=KILL "$limit" "$driver" "$@" >>"$out" 2>>"$work/stderr.log" || status=$?
    counted "$status"
}

# Counts what an exit status says: the time limit's 124 (or a kill -9 that is not ours) is a
# hang, a signal or an error exit a crash; 137 after our own kill -9 is neither.
counted() {
    local status=$1 killed_by_us=${2:-no}
    if ((status == 137)) && [[ $killed_by_us == yes ]]; then
        return 0
    fi
    if ((status == 124 || status == 137)); then
        ((++hangs))
    elif ((status > 128 || status == 1)); then
        ((++crashes))
    fi
}

# The driver's look at the folder: "damaged=N lost=N parts=N copies=N".
look() {
    "$driver" check "$1" "${2:-}"
}

# One field of a look.
field() {
    sed -n "s/.*$1=\([0-9]*\).*/\1/p" <<<"$2"
}

# Adds the damaged files and lost entries of the folder as it is now to the counts, and keeps
# the look in $final. (Not called in a subshell, where the counts would be lost.)
count_final() {
    final=$(look "$1" "${2:-}")
    damaged=$((damaged + $(field damaged "$final")))
    lost=$((lost + $(field lost "$final")))
}

# A pause of up to the given number of milliseconds.
pause_up_to() {
    sleep "$(printf '%d.%03d' $(( (RANDOM % $1) / 1000 )) $(( (RANDOM % $1) % 1000 )))"
}

report() {
    echo "$1: tries=$tries crashes=$crashes hangs=$hangs damaged=$damaged lost=$lost${2:+ $2}"
}
