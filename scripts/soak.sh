#!/usr/bin/env bash
# The long soak: 1,000,000 monkey events over every scene of the build list (10 seeds of
# 100,000, SOAK_JOBS at a time, default 2), on the plain build; prints each seed's figures. Not part of the
# test run. Usage: bash scripts/soak.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/app/duoplay"
out="${1:-build}/soak"
mkdir -p "$out"
seq 101 110 | xargs -P "${SOAK_JOBS:-2}" -I{} sh -c \
  "'$bin' monkey --seed {} --events 100000 --scene all --repro '$out/monkey-seed-{}.txt' \
     > '$out/seed-{}.log' 2>&1; echo \"seed {}: exit \$?\""
cat "$out"/seed-*.log | grep -E "^duoplay monkey: (0 crashes|FOUND)" | sort | uniq -c
cat "$out"/seed-*.log | awk '/events over/ {e += $7; s += $10; f += $12}
  END {printf "soak: %d events, %d starts, %d frames\n", e, s, f}'
