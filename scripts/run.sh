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

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No desktop display found; starting the program on a virtual display (xvfb-run)." >&2
    exec xvfb-run -a ./build/kelvor-ledger "$@"
fi
exec ./build/kelvor-ledger "$@"
