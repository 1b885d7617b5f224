#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs every test under them on the offscreen platform. Any
# finding fails the run. Arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# clang builds the instrumented tests in a fraction of gcc's time; -O1
# keeps the stack traces close to the source, line tables name the lines.
cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DNURVEL_TESTS=ON -DNURVEL_SANITIZE=ON "$@"
cmake --build build-asan
# Qt and the system libraries are not instrumented: a leak proven to be
# theirs is suppressed by name in lsan.supp, with its reason; ours never.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
# clang 14's runtime follows the dynamic TLS blocks it sees handed out, and
# takes a block that starts 16 bytes into a page for one with a glibc 2.19
# header in front; since glibc 2.25 there is no such header, and Debian 12's
# glibc 2.36 takes the block with malloc, so where it lands is chance. When
# the main thread's block of libjpeg (loaded with Qt's JPEG plugin) lands
# there, the leak check at exit reads a garbage range and dies ("Tracer
# caught signal 11"). scripts/lsan-dynamic-tls.cpp shows it without any of
# our code: Qt's JPEG plugin alone, the block moved 32 bytes at a time by
# small allocations; on this machine 120 of them put it at page offset 16
# and the run dies every time, and with intercept_tls_get_addr=0 the same
# run ends cleanly. So the check goes on without following those blocks.
export ASAN_OPTIONS="check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j2
