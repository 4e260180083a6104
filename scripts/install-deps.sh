#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Myrvex need.
# Packages already present are skipped; apt runs through sudo when we are not root.
set -euo pipefail

packages=(
    g++ cmake ninja-build make pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libpugixml-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang libclang-rt-dev clang-format clang-tidy cppcheck
    fonts-dejavu-core fonts-liberation2
    xvfb xauth
    poppler-utils
    help2man librsvg2-bin desktop-file-utils dpkg-dev file
    parallel
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: everything is installed"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
else
    SUDO=(sudo)
fi
# sudo drops the caller's environment, so the front end is passed on the command itself.
APT=("${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
"${APT[@]}" update -qq
"${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}"
