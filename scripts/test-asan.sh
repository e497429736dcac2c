#!/usr/bin/env bash
# Builds the game and its tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and runs the tests there with a shorter monkey. Any sanitizer report fails the
# run: a memory error or an undefined operation stops the program, and memory left unfreed at
# exit (a leak) makes it exit non-zero; scripts/lsan.supp names the few system libraries whose
# memory kept until exit is not counted.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-asan.sh
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
