#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game program in the folder that holds `datat`
# (the current folder unless PELMO_GAME_DIR names another). Without a `datat` there, the game starts
# on the demo folder the build writes (build/demo/datat). Arguments are passed to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" "$root/build"
game_dir=${PELMO_GAME_DIR:-$PWD}
if [ ! -d "$game_dir/datat" ]; then
  demo=$root/build/demo
  echo "play.sh: no datat in $game_dir; starting the game on the demo folder $demo/datat" >&2
  game_dir=$demo
fi
cd "$game_dir"
exec "$root/build/bin/Pelmo21t" "$@"
