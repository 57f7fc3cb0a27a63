#!/usr/bin/env bash
# Runs one fuzz target with libFuzzer.
#   scripts/fuzz.sh TARGET [seconds]     (default 60 seconds)
#   scripts/fuzz.sh list
# Builds build-fuzz/ with clang (AddressSanitizer, UBSan, libFuzzer) on first use.
# The corpus grows in build-fuzz/corpus/TARGET, seeded from the shipped assets and the
# test fixtures; an input that crashes, hangs or leaks is written to
# tests/fixtures/fuzz/TARGET/, where the replay test (tests/fuzz) runs it in every CI
# run: commit it with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(level_document level_play player_record json_records container_notation scenario)
target=${1:-}
seconds=${2:-60}
if [ -z "$target" ] || [ "$target" = list ]; then
  printf '%s\n' "${targets[@]}"
  [ -n "$target" ] && exit 0
  echo "usage: $0 TARGET [seconds]" >&2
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

scripts/install-deps.sh && scripts/install-deps.sh fuzz
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWOBBLE_FUZZ=ON -DWOBBLE_SANITIZE=ON -DWOBBLE_WITH_SDL=OFF -DWOBBLE_BUILD_TESTS=OFF \
    -DWOBBLE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$dir" --target "fuzz_$target" --parallel "${FUZZ_BUILD_JOBS:-4}"

corpus="$dir/corpus/$target"
mkdir -p "$corpus"
seeds=()
case "$target" in
  level_document | level_play | json_records)
    seeds=(assets/levels assets/config tests/fixtures/levels) ;;
  player_record) seeds=(fuzz/seeds/player_record) ;;
  container_notation) seeds=(fuzz/seeds/container_notation) ;;
  scenario) seeds=(tests/fixtures/scenarios) ;;
esac
kept="tests/fixtures/fuzz/$target"
mkdir -p "$kept"

# Leaks are checked by the replay test under the sanitizer build; libFuzzer's own
# leak check stops at the engine's deliberate process-wide singletons.
exec "$dir/fuzz/fuzz_$target" "$corpus" "${seeds[@]}" "$kept" \
  -max_total_time="$seconds" -max_len=262144 -timeout=60 -rss_limit_mb=3072 \
  -artifact_prefix="$kept/" -print_final_stats=1 -detect_leaks=0 -report_slow_units=600 ${FUZZ_ARGS:-}
