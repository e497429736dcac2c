#!/usr/bin/env bash
# The long soak: 1,000,000 monkey events over every scene of the build list (10 seeds of
# 100,000, SOAK_JOBS at a time, default 2); prints each seed's exit and then the figures of the
# whole soak. Not part of the test run.
#   bash scripts/soak.sh [build-dir]        (default build; build-asan for the sanitizer build)
# SOAK_SEEDS (default "101 102 ... 110") and SOAK_EVENTS (default 100000) change the amount.
# Under a sanitizer build a report stops the seed, as any other finding does.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
bin="$dir/app/duoplay"
out="$dir/soak"
[ -x "$bin" ] || { echo "soak: no $bin (build it first)" >&2; exit 2; }
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
seeds="${SOAK_SEEDS:-$(seq -s ' ' 101 110)}"
events="${SOAK_EVENTS:-100000}"
rm -rf "$out"
mkdir -p "$out"
start=$(date +%s)
echo $seeds | tr ' ' '\n' | xargs -P "${SOAK_JOBS:-2}" -I{} sh -c \
  "'$bin' monkey --seed {} --events $events --scene all --repro '$out/monkey-seed-{}.txt' \
     > '$out/seed-{}.log' 2>&1; echo \"seed {}: exit \$? (\$(date -u +%H:%M:%S))\""
wall=$(( $(date +%s) - start ))
# Each scene of a seed prints one line of figures, then "0 crashes, ..." or "FOUND kind: ...".
cat "$out"/seed-*.log | grep -E "^duoplay monkey: FOUND" | sort | uniq -c || true
cat "$out"/seed-*.log | awk -v wall="$wall" '
  /^duoplay monkey: seed .* events over / { e += $7; s += $10; f += $12 }
  /^duoplay monkey: FOUND crash/ { crash++ }
  /^duoplay monkey: FOUND sanitizer report/ { san++ }
  /^duoplay monkey: FOUND error/ { err++ }
  /^duoplay monkey: FOUND hang/ { hang++ }
  /^duoplay monkey: FOUND dead end/ { dead++ }
  /^duoplay monkey: 0 crashes/ { clean++ }
  END {
    printf "soak: %d events, %d starts, %d frames; %d crashes, %d sanitizer reports, %d errors, ", e, s, f, crash, san, err
    printf "%d hangs, %d dead ends; %d scene runs clean; %d s of wall clock\n", hang, dead, clean, wall
  }'
