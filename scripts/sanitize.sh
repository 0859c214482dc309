#!/usr/bin/env bash
# Builds the tests below the windows (the label "core": store, reports, bills, settings, network,
# service, and the replays of the fuzz inputs) with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ and runs them. Any memory error, leak or undefined behaviour fails its
# test. With --all, the whole suite is built and run so (as long again as the normal build).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(--target core-tests)
selection=(-L '^core$')
if [[ ${1:-} == --all ]]; then
    shift
    targets=()
    selection=(-E '^install_layout$')
fi
BUILD_DIR=build-sanitize BUILD_TYPE=Debug \
    KELVOR_CMAKE_ARGS="-DKELVOR_SANITIZE=ON ${KELVOR_CMAKE_ARGS:-}" ./scripts/build.sh "${targets[@]}"

# The first finding ends the test that made it. The few findings in libraries of others are
# set aside for the one test that meets them (tests/CMakeLists.txt).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
cd build-sanitize
# The install layout is the same in both builds and is checked by the normal one.
ctest --output-on-failure --timeout 600 -j2 "${selection[@]}" "$@"
