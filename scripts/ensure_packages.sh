#!/usr/bin/env bash
# Installs the Debian packages the build needs, once, when they are missing.
# Sourced by run.sh and test.sh; a machine that has them all does no apt work.
set -euo pipefail

zintra_packages=(
    cmake ninja-build g++ clang
    qt6-base-dev qt6-svg-dev qt6-multimedia-dev
    nlohmann-json3-dev libqrcodegencpp-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth gstreamer1.0-plugins-base
)

ensure_packages() {
    local missing=()
    local package
    for package in "${zintra_packages[@]}"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing missing packages: ${missing[*]}"
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
    else
        echo "Missing packages. Run:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}
