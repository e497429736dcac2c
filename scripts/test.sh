#!/usr/bin/env bash
# Builds everything and runs the whole test suite, the monkey over every scene included; then
# the sanitizer run (scripts/test-asan.sh: its own build, the tests again with a shorter monkey).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/test-asan.sh
