#!/usr/bin/env bash
# Builds Nurvel and its Debian package, build/nurvel_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DNURVEL_TESTS=OFF
cpack -G DEB --config build/CPackConfig.cmake -B build
