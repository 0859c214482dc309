#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/build.sh

if [[ $(id -u) -eq 0 ]]; then
    # The embedded web view refuses to start as root without this.
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No desktop display found (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
    echo "Start the program from a desktop session, or run it on a virtual display:" >&2
    echo "    xvfb-run -a ./build/kelvor-ledger" >&2
    exit 1
fi
exec ./build/kelvor-ledger "$@"
