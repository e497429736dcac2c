#!/usr/bin/env bash
# Configures and builds everything into build/ (after installing what is missing): optimised,
# with line tables only (-g1), which keeps stack traces and debugger lines at two thirds of the
# compile time of full debug information, and as a unity build (cmake/Unity.cmake), a third
# of the compile time of one compiler run per file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON > /dev/null
cmake --build build -j"$(nproc)"
