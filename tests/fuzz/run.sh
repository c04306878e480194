#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time from its seed corpus.
#
#   bash tests/fuzz/run.sh [SECONDS]     default: FUZZ_SECONDS or 60 per target
#
# New inputs found go to build-fuzz/corpus/TARGET (the seeds in tests/fuzz/corpus stay as they
# are); a crash, sanitizer report, leak or hang (an input running over 10 s) stops that target
# with its input saved in build-fuzz/ and makes the run fail. Prints executions per target.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-${FUZZ_SECONDS:-60}}"
out="${FUZZ_BUILD_DIR:-build-fuzz}"
bash tests/fuzz/build.sh "$out"
failed=0
for target in filter_fuzzer script_fuzzer import_fuzzer settings_file_fuzzer; do
  mkdir -p "$out/corpus/$target"
  log="$out/$target.log"
  echo "fuzz: running $target for ${seconds}s"
  if "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$out/$target-" \
      "$out/corpus/$target" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $target: $runs executions, no crash"
  else
    failed=1
    echo "fuzz: $target FAILED; the end of its log:" >&2
    tail -40 "$log" >&2
  fi
done
exit "$failed"
