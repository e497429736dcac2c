#!/usr/bin/env bash
# Configures and builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (an undefined-behaviour report stops the program, as a memory error does). Its
# monkey plays fewer events than the plain build's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DDUOPLAY_MONKEY_EVENTS=3000 -DDUOPLAY_MONKEY_SEEDS="11" > /dev/null
cmake --build build-asan -j"$(nproc)"
