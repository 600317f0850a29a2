#!/usr/bin/env bash
# Runs the score file's and the game log's fuzz targets, built with libFuzzer in the build tree given.
#   run_fuzzers.sh check BUILD  each target for FUZZ_RUNS inputs (50,000 unless set), side by
#                               side, from the committed seeds alone, with a fixed seed; fails on
#                               any crash and prints each run's statistics
#   run_fuzzers.sh fuzz BUILD   every target side by side until stopped (Ctrl-C), or for
#                               FUZZ_SECONDS; the corpus they grow is kept in BUILD/fuzz-corpus
# Crash inputs are written to BUILD/fuzz-crashes; replay one with the target and its file.
set -euo pipefail

mode=$1
build=$(realpath "$2")
seeds=$(realpath "$(dirname "$0")")/corpus
targets=(read_score_file record_game read_game_log)
# Files a little larger than the largest real score file, and a long hand-edited line.
options=(-max_len=8192 -print_final_stats=1)

# Every save flushes the disk twice: in memory those flushes cost nothing. The targets' folders go
# in one of this run's own, removed at the end even when a crash or Ctrl-C left them behind.
TMPDIR=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "$build")/velmor-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
mkdir -p "$build/fuzz-crashes"

run() {
  local target=$1 corpus=$2
  shift 2
  "$build/tests/fuzz/fuzz_$target" "${options[@]}" "$@" \
    -artifact_prefix="$build/fuzz-crashes/$target-" "$corpus" "$seeds/$target"
}

case $mode in
check)
  # The targets run side by side, a core each; their results are told in order once both end.
  declare -A pids
  start=$SECONDS
  for target in "${targets[@]}"; do
    corpus=$build/fuzz-check/$target
    rm -rf "$corpus" && mkdir -p "$corpus"
    run "$target" "$corpus" -runs="${FUZZ_RUNS:-50000}" -seed=1 >"$corpus.log" 2>&1 &
    pids[$target]=$!
  done
  failed=0
  for target in "${targets[@]}"; do
    log=$build/fuzz-check/$target.log
    if wait "${pids[$target]}"; then
      echo "fuzz $target: passed"
      grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::' "$log" | sed 's/^/  /'
    else
      echo "fuzz $target: FAILED (whole log in $log)"
      tail -n 40 "$log"
      failed=1
    fi
  done
  echo "fuzzing took $((SECONDS - start)) s"
  exit $failed
  ;;
fuzz)
  # Ctrl-C stops the fuzzers, which then print their statistics; this script stays to show them.
  trap : INT
  for target in "${targets[@]}"; do
    mkdir -p "$build/fuzz-corpus/$target"
    run "$target" "$build/fuzz-corpus/$target" -max_total_time="${FUZZ_SECONDS:-0}" \
      >"$build/fuzz-corpus/$target.log" 2>&1 &
  done
  echo "fuzzing ${targets[*]}; logs in $build/fuzz-corpus; Ctrl-C stops"
  wait || wait
  for target in "${targets[@]}"; do
    log=$build/fuzz-corpus/$target.log
    echo "fuzz $target:"
    { grep -E '^#[0-9]+.*cov:' "$log" | tail -n 1
      grep -E '^stat::|ERROR|^==[0-9]+==|Test unit written' "$log"; } | sed 's/^/  /'
  done
  ;;
*)
  echo "usage: $0 check|fuzz BUILD" >&2
  exit 2
  ;;
esac
