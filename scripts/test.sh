#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite; then builds the tests below the
# windows again with the sanitizers into build-sanitize/ and runs them there (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
KELVOR_CMAKE_ARGS="-DKELVOR_WARNINGS_AS_ERRORS=ON" ./scripts/build.sh

(
    export QT_QPA_PLATFORM=offscreen
    export QTWEBENGINE_DISABLE_SANDBOX=1
    cd build
    ctest --output-on-failure --timeout 300 -j2 "$@"
)

KELVOR_CMAKE_ARGS="-DKELVOR_WARNINGS_AS_ERRORS=ON" ./scripts/sanitize.sh "$@"
