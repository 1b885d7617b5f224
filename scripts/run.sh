#!/usr/bin/env bash
# Builds Nurvel and starts it in its data folder. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DNURVEL_TESTS=OFF
cd build/data
exec ../app/nurvel "$@"
