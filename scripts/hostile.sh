#!/usr/bin/env bash
# The hostile checks of tests/hostile/: a full disk, kill -9 while saving and during the exit's
# backup, and a second program writing the book during the backup. Each prints its counts
# (tries, crashes, hangs, damaged files, lost entries); the run fails when any of the last four
# is not 0. They take some minutes and are not part of the test runs.
#
#     ./scripts/hostile.sh [TRIES]        (TRIES: how many times each check tries; defaults vary)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

./scripts/build.sh --target hostile-driver
driver=$root/build/tests/hostile/hostile-driver
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvor-hostile.XXXXXX")
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
results=()
for check in full-disk kill-save kill-backup second-writer; do
    mkdir -p "$work/$check"
    results+=("$(bash "tests/hostile/$check.sh" "$driver" "$work/$check" ${1:+"$1"} | tail -1)")
done
printf '%s\n' "${results[@]}"
! printf '%s\n' "${results[@]}" | grep -Eq '(crashes|hangs|damaged|lost)=[1-9]'
