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
# LeakSanitizer of clang 14 follows the dynamic TLS blocks it saw handed
# out; with Debian 12's glibc one such record of the main thread is
# garbage after Qt's image plugins were loaded, and the leak check itself
# crashes at exit ("Tracer caught signal 11"). None of our code, nor those
# plugins, keeps anything in thread-local storage, so the check goes on
# without following those blocks.
export ASAN_OPTIONS="check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j2
