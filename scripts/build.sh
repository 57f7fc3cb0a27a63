#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh [plain|sanitize] [extra cmake args...]
#   WOBBLE_JOBS=N limits the parallel compile jobs (default: one per core).
# plain -> build/, sanitize -> build-sanitize/ (AddressSanitizer + UBSan).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-plain}
shift || true
case "$kind" in
  plain) dir=build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) dir=build-sanitize; flags=(-DCMAKE_BUILD_TYPE=Debug -DWOBBLE_SANITIZE=ON -DWOBBLE_BUILD_BENCH=OFF) ;;
  *) echo "usage: $0 [plain|sanitize]" >&2; exit 2 ;;
esac
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$dir" -G Ninja "${flags[@]}" -DWOBBLE_WERROR=$werror "$@" >/dev/null
cmake --build "$dir" --parallel "${WOBBLE_JOBS:-$(nproc)}"
