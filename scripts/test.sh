#!/usr/bin/env bash
# Builds everything and runs the whole test suite, the monkey over every scene included; then
# the same under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/): the tests and a
# shorter monkey. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/build-asan.sh
# detect_leaks=0 until routines waiting at quit end with the run (they leak at exit today).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -LE bench
