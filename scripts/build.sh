#!/usr/bin/env bash
# Configures and builds the program into build/ at the root of the project (BUILD_DIR names
# another folder, as the checking build does).
set -euo pipefail
cd "$(dirname "$0")/.."

build() {
    # KELVOR_CMAKE_ARGS: further settings for the configure step (the test run's -Werror).
    # shellcheck disable=SC2086
    cmake -S . -B "${BUILD_DIR:-build}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${KELVOR_CMAKE_ARGS:-}
    cmake --build "${BUILD_DIR:-build}" -j"${JOBS:-$(nproc)}" "$@"
}

# One build at a time on this machine.
if command -v flock >/dev/null 2>&1; then
    exec 9>"${TMPDIR:-/tmp}/kelvor-build.lock"
    flock 9
fi
build "$@"
