#!/usr/bin/env bash
# Builds Nurvel with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DNURVEL_TESTS=ON
ctest --test-dir build --output-on-failure -j2
