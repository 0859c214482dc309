#!/usr/bin/env bash
# A disk that fills up: the book, its backups and the settings live on a tmpfs of 3 MB; entries,
# settings and exit backups are written until nothing fits any more, again and again. Needs root
# (for the mount); elsewhere it says so and counts nothing.
set -euo pipefail
driver=$1 work=$2 tries_wanted=${3:-20}
source "$(dirname "$0")/common.sh"

if [[ $(id -u) -ne 0 ]]; then
    echo "full-disk: needs root to mount a tmpfs; skipped"
    exit 0
fi
disk=$work/disk
mkdir -p "$disk"
mount -t tmpfs -o size=3m tmpfs "$disk"
trap 'umount "$disk"' EXIT
data=$disk/data
"$driver" init "$data" 200 20
for ((i = 0; i < tries_wanted; ++i)); do
    ((++tries))
    drive 60 "$work/saved.txt" save "$data" 40 300
    drive 60 "$work/settings.txt" settings "$data" 10
    drive 60 "$work/backup.txt" backup "$data" 1
done
count_final "$data" "$work/saved.txt"
saved=$(grep -c '^saved' "$work/saved.txt" || true)
failed=$(awk '/^failed/ {n += $2} END {print n + 0}' "$work/saved.txt")
copies=$(grep -c '^copy made' "$work/backup.txt" || true)
report full-disk "(saved $saved, refused $failed, copies made $copies; after: $final)"
