#!/usr/bin/env bash
# Fuzzes every parser of outside input: builds the fuzz targets of tests/fuzz/ with clang's
# libFuzzer into build-fuzz/ and runs each for SECONDS (default 60), one after another, at low
# priority. An input that makes a target fail is copied into tests/fuzz/<target>/, where every
# test run replays it from then on: fix the fault and add the file to the project.
#
#     ./scripts/fuzz.sh [SECONDS]
#
# FUZZ_TARGETS names the targets to run (default: all of them). Needs clang-14 and its runtime
# (Debian: apt-get install clang-14 libclang-rt-14-dev); the test runs do not.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
targets=(${FUZZ_TARGETS:-settings service_page version_file gbk_codec access_reader bill_csv bill_xlsx encrypted_book})

if ! command -v clang++-14 >/dev/null 2>&1; then
    echo "clang++-14 is missing: apt-get install clang-14 libclang-rt-14-dev" >&2
    exit 1
fi

build_targets=()
for target in "${targets[@]}"; do
    build_targets+=(--target "fuzz_$target")
done
BUILD_DIR=build-fuzz BUILD_TYPE=Debug \
    KELVOR_CMAKE_ARGS="-DKELVOR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14" \
    ./scripts/build.sh "${build_targets[@]}"

export QT_QPA_PLATFORM=offscreen
# Leaks are found by the test runs of the sanitizer build; here they would stop every target
# at the first one the libraries below us keep until the end.
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
work=$root/build-fuzz/fuzzing

run() {
    local target=$1
    local corpus=$work/corpus/$target artifacts=$work/artifacts/$target/
    mkdir -p "$corpus" "$artifacts"
    local inputs=("$corpus")
    for seeds in "$root/tests/fuzz/$target" "$root/tests/fuzz/seeds/$target"; do
        [[ -d $seeds ]] && inputs+=("$seeds")
    done
    if [[ $target == access_reader && -d $root/../shared/fixtures/legacy-access ]]; then
        inputs+=("$root/../shared/fixtures/legacy-access")
    fi
    nice -n 10 "$root/build-fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" "${inputs[@]}" \
        >"$work/$target.log" 2>&1 || true
}

mkdir -p "$work"
# One at a time: the machine is shared, and builds and tests run beside.
for target in "${targets[@]}"; do
    run "$target"
done

found=0
for target in "${targets[@]}"; do
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log" | tail -1)
    failures=()
    for artifact in "$work/artifacts/$target"/*; do
        [[ -f $artifact ]] || continue
        mkdir -p "tests/fuzz/$target"
        cp "$artifact" "tests/fuzz/$target/"
        failures+=("tests/fuzz/$target/$(basename "$artifact")")
    done
    echo "$target: ${executions:-?} executions in ${seconds} s, ${#failures[@]} failing inputs ${failures[*]:-}"
    ((found += ${#failures[@]})) || true
done
echo "logs: $work/<target>.log"
exit $((found > 0))
