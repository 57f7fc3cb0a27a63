#!/usr/bin/env bash
# Builds the browser version, serves it on 127.0.0.1 and plays it in headless
# Chromium (tests/web/play_in_browser.mjs): level 1 to a win, a screenshot that
# shows a board, and progress that survives a reload. Prints the sizes too.
#   scripts/test-web.sh [SCREENSHOT.png]   (default build-web/test-shot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
shot=${1:-build-web/test-shot.png}
node_dir=build-web-deps/node
if [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  mkdir -p "$node_dir"
  (cd "$node_dir" && npm install --silent --no-audit --no-fund playwright-core@1)
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/wobbledrop.html')" 2>/dev/null && break
  sleep 0.1
done
for f in wobbledrop.wasm wobbledrop.data wobbledrop.js; do
  printf '%-18s %8d bytes, %8d compressed\n' "$f" "$(stat -c %s build-web/$f)" "$(gzip -9c build-web/$f | wc -c)"
done
NODE_PATH=$PWD/$node_dir/node_modules node tests/web/play_in_browser.mjs "http://127.0.0.1:$port/wobbledrop.html" "$shot"
