#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the
# game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh plain
exec build/bin/wobbledrop "$@"
