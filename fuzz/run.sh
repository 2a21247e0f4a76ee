#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, side by side, each from its seed
# corpus in fuzz/corpus/. Fails when one crashes, hangs or trips a sanitizer;
# the input that did it is left in BUILD/fuzz-findings/ and its report printed.
# Add that input to fuzz/corpus/<target>/ once it is mended: the test suite
# replays the corpus.
#
#   fuzz/run.sh BUILD_DIR [SECONDS]      (a build configured with -DFARM_FUZZ=ON)
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}"
seconds="${2:-20}"
findings="$build/fuzz-findings"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rm -rf "$findings"
mkdir -p "$findings"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

pids=()
names=()
for target in record scene script room; do
  mkdir -p "$work/$target"
  # New inputs go to the scratch folder, never into the repository's corpus.
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -seed=1 \
      -artifact_prefix="$findings/$target-" -print_final_stats=1 \
      "$work/$target" "fuzz/corpus/$target" >"$work/$target.log" 2>&1 &
  pids+=($!)
  names+=("$target")
done

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: $(grep -E '^stat::number_of_executed_units' "$work/${names[$i]}.log" | awk '{print $2}') runs, no finding"
  else
    echo "fuzz ${names[$i]}: FAILED"
    tail -n 80 "$work/${names[$i]}.log"
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: the inputs that failed are in $findings"
  ls -l "$findings"
fi
exit "$failed"
