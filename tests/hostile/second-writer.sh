#!/usr/bin/env bash
# A second program writes the book while the exit's backup copies it: every copy must be whole,
# the backup must end in time, and the writer must lose nothing.
set -euo pipefail
driver=$1 work=$2 tries_wanted=${3:-10}
source "$(dirname "$0")/common.sh"

data=$work/data
"$driver" init "$data" 20000 100
for ((i = 0; i < tries_wanted; ++i)); do
    ((++tries))
    "$driver" save "$data" 300 200 >>"$work/saved.txt" 2>>"$work/stderr.log" &
    writer=$!
    drive 60 "$work/backup.txt" backup "$data" 3
    status=0
    wait "$writer" || status=$?
    counted "$status"
done
count_final "$data" "$work/saved.txt"
copies=$(grep -c '^copy made' "$work/backup.txt" || true)
failed=$(grep -c '^copy failed' "$work/backup.txt" || true)
report second-writer "(copies made $copies, failed $failed; after: $final)"
