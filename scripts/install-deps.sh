#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and be tested.
set -euo pipefail

packages=(
    build-essential cmake g++ pkg-config
    qt6-base-dev qt6-webengine-dev qt6-charts-dev qt6-translations-l10n
    libsqlite3-dev sqlite3 libsodium-dev
    mdbtools-dev file
    libcpp-httplib-dev libqrencode-dev curl
    libquazip1-qt6-dev libcsv-dev
    xvfb xauth fonts-wqy-microhei iproute2
    desktop-file-utils appstream groff-base
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "Missing packages: ${missing[*]}; run this script as root (or with sudo)." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y "${missing[@]}"
fi
