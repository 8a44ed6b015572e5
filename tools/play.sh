#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game program in the folder that holds `datat`
# (the current folder unless PELMO_GAME_DIR names another). Arguments are passed to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" "$root/build"
cd "${PELMO_GAME_DIR:-$PWD}"
exec "$root/build/bin/Pelmo21t" "$@"
