#!/usr/bin/env bash
# kill -9 while entries are being saved, at a random moment of each try: every entry reported
# as saved must be in the book afterwards, and the book must read whole.
set -euo pipefail
driver=$1 work=$2 tries_wanted=${3:-30}
source "$(dirname "$0")/common.sh"

data=$work/data
"$driver" init "$data" 1000 20
for ((i = 0; i < tries_wanted; ++i)); do
    ((++tries))
    "$driver" save "$data" 100000 100 >>"$work/saved.txt" 2>>"$work/stderr.log" &
    pid=$!
    pause_up_to 600
    kill -9 "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    counted "$status" yes
done
count_final "$data" "$work/saved.txt"
saved=$(grep -c '^saved' "$work/saved.txt" || true)
report kill-save "(entries reported saved $saved; after: $final)"
