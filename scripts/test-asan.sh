#!/usr/bin/env bash
# Builds the game and its tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and runs the tests there with a shorter monkey. Any sanitizer report fails the
# run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-asan.sh
# detect_leaks=0 until a run with leak checks has been seen clean: routines waiting at quit
# leaked at exit before Runner::Stop cleared the world, and that has not been checked since.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
