#!/usr/bin/env bash
# kill -9 during the exit's backup of a book of some 10 MB: no copy in the backup folder may be
# damaged, and the next start removes what the killed copy left unfinished.
set -euo pipefail
driver=$1 work=$2 tries_wanted=${3:-20}
source "$(dirname "$0")/common.sh"

data=$work/data
"$driver" init "$data" 30000 100
left=0 kept=0
for ((i = 0; i < tries_wanted; ++i)); do
    ((++tries))
    "$driver" backup "$data" 5 >>"$work/backup.txt" 2>>"$work/stderr.log" &
    pid=$!
    pause_up_to 1500
    kill -9 "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    counted "$status" yes
    (($(field parts "$(look "$data")") == 0)) || ((++left))
    # What the next start does.
    drive 30 /dev/null start "$data"
    (($(field parts "$(look "$data")") == 0)) || ((++kept))
done
count_final "$data"
report kill-backup "(kills that left an unfinished copy $left, still there after the next start $kept; after: $final)"
