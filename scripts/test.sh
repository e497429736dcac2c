#!/usr/bin/env bash
# Builds everything and runs the whole test suite, the monkey over every scene included. The
# sanitizer run is scripts/test-asan.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
