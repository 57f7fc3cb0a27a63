#!/usr/bin/env bash
# Runs one fuzz target with libFuzzer.
#   scripts/fuzz.sh TARGET [seconds] [deep|fast]     (default 60 seconds, deep)
#   scripts/fuzz.sh list
#   FUZZ_WORKERS=N   fuzz in N processes at once (libFuzzer's -fork; default 1)
#   FUZZ_ARGS=...    more libFuzzer options (they come last and win)
# deep: build-fuzz/, clang with AddressSanitizer + UBSan: every memory fault shows.
# fast: build-fuzz-fast/, UBSan alone: several times the executions per second, for
#       the long runs; run deep over the same corpus to check what they found.
# Each build tree is made on first use. Both grow one corpus, build-fuzz-corpus/TARGET,
# seeded from the shipped assets and the test fixtures (written compact, so the
# length limit below keeps every shipped document whole). An input that crashes,
# hangs or leaks is written to tests/fixtures/fuzz/TARGET/, where the replay test
# (tests/fuzz) runs it in every CI run: commit it with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(level_document level_play player_record json_records container_notation scenario)
target=${1:-}
seconds=${2:-60}
kind=${3:-deep}
if [ -z "$target" ] || [ "$target" = list ]; then
  printf '%s\n' "${targets[@]}"
  [ -n "$target" ] && exit 0
  echo "usage: $0 TARGET [seconds] [deep|fast]" >&2
  exit 2
fi
if [[ ! " ${targets[*]} " =~ " $target " ]]; then
  echo "unknown fuzz target '$target' (scripts/fuzz.sh list)" >&2
  exit 2
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "seconds must be a whole number above 0, found '$seconds'" >&2
  exit 2
fi
workers=${FUZZ_WORKERS:-1}
if ! [[ "$workers" =~ ^[0-9]+$ ]] || [ "$workers" -lt 1 ]; then
  echo "FUZZ_WORKERS must be a whole number above 0, found '$workers'" >&2
  exit 2
fi
case "$kind" in
  deep) dir=build-fuzz; sanitize=(-DWOBBLE_SANITIZE=ON) ;;
  fast) dir=build-fuzz-fast; sanitize=(-DWOBBLE_SANITIZE_UNDEFINED=ON) ;;
  *) echo "the build is deep or fast, found '$kind'" >&2; exit 2 ;;
esac

scripts/install-deps.sh && scripts/install-deps.sh fuzz
# Several targets started at once share the build tree: one builds at a time (two
# ninjas regenerating one tree break it).
mkdir -p "$dir"
(
  flock 9
  if [ ! -f "$dir/build.ninja" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DWOBBLE_FUZZ=ON "${sanitize[@]}" -DWOBBLE_WITH_SDL=OFF -DWOBBLE_BUILD_TESTS=OFF \
      -DWOBBLE_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$dir" --target "fuzz_$target" fuzz_compact_seeds --parallel "${FUZZ_BUILD_JOBS:-4}"
) 9>"$dir/.fuzz-build.lock"

# The longest input each target gets: room for the largest shipped document or
# record (compact) with some to spare. Longer inputs only make every run slower.
case "$target" in
  level_document | level_play | json_records)
    seeds=(assets/levels assets/config tests/fixtures/levels); max_len=20480 ;;
  player_record) seeds=(fuzz/seeds/player_record); max_len=4096 ;;
  container_notation) seeds=(fuzz/seeds/container_notation); max_len=256 ;;
  scenario) seeds=(tests/fixtures/scenarios); max_len=20480 ;;
esac
corpus="build-fuzz-corpus/$target"
seedDir="build-fuzz-corpus/seeds-$target"
mkdir -p "$corpus"
rm -rf "$seedDir"
"$dir/fuzz/fuzz_compact_seeds" "$seedDir" "${seeds[@]}" >/dev/null
kept="tests/fixtures/fuzz/$target"
mkdir -p "$kept"

parallel=()
[ "$workers" -gt 1 ] && parallel=(-fork="$workers")
# Leaks are checked by the replay test under the sanitizer build; libFuzzer's own
# leak check stops at the engine's deliberate process-wide singletons. The entropic
# schedule is off: with the tens of thousands of features of a played level its
# bookkeeping took half of every run, and the plain schedule found more here.
exec "$dir/fuzz/fuzz_$target" "$corpus" "$seedDir" "$kept" "${parallel[@]}" -entropic=0 \
  -max_total_time="$seconds" -max_len="$max_len" -timeout=60 -rss_limit_mb=3072 \
  -artifact_prefix="$kept/" -print_final_stats=1 -detect_leaks=0 -report_slow_units=600 ${FUZZ_ARGS:-}
