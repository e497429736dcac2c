#!/usr/bin/env bash
# Configures and builds the game and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (an undefined-behaviour report stops the program,
# as a memory error does). The benchmarks are left out, and the code is built at -O1 with line
# tables only (-g1): half the compile time of -O2 -g, and reports still name file and line;
# as a unity build, like scripts/build.sh. The test code itself is compiled at -O0 without the
# sanitizers' checks (less than half the compile time): the checks are in the game's code the
# tests drive, built at -O1, and in the game binary the monkey plays, which is checked whole.
# Its monkey plays fewer events than the plain build's (2 seeds of 3,000).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_UNITY_BUILD=ON \
  -DDUOPLAY_TESTS_FLAGS="-O0 -fno-sanitize=all" -DDUOPLAY_MONKEY_EVENTS=3000 -DDUOPLAY_MONKEY_SEEDS="11;12" > /dev/null
cmake --build build-asan -j"$(nproc)" --target duoplay duoplay_tests duoplay_icons
