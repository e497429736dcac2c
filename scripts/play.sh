#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to duoplay.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/app/duoplay "$@"
