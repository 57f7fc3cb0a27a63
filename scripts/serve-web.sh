#!/usr/bin/env bash
# Serves the browser build (build-web/, made by scripts/build-web.sh) on the
# loopback address and prints the page's address. Ctrl-C stops it.
#   scripts/serve-web.sh [PORT]     (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
case "$port" in ''|*[!0-9]*) echo "PORT must be a number, not '$port'" >&2; exit 2 ;; esac
[ -f build-web/wobbledrop.html ] || { echo "build-web/wobbledrop.html is missing: run scripts/build-web.sh first" >&2; exit 1; }
echo "Wobble Drop: http://127.0.0.1:$port/wobbledrop.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
