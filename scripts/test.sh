#!/usr/bin/env bash
# Builds Nurvel with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DNURVEL_TESTS=ON
ctest --test-dir build --output-on-failure -j2
# Each test binary once more whole, in one process, from the folder CTest
# runs it in: a test that leaves something behind (a pending quit, a
# window, a global) fails a later one here.
for binary in build/tests/*/nurvel_*_tests; do
  (cd "$(dirname "$binary")" && QT_QPA_PLATFORM=offscreen "./$(basename "$binary")" --gtest_brief=1)
done
# The program's own tests once more under a real X server, as on a desktop;
# one test at a time, as windows of two tests would take the focus from each
# other. The packaging tests start no window.
dbus-run-session -- xvfb-run -a -s '-screen 0 1280x1024x24' \
  env QT_QPA_PLATFORM=xcb ctest --test-dir build --output-on-failure --exclude-regex '^Packaging\.'
