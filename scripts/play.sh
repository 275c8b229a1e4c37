#!/usr/bin/env bash
# Installs what is missing, builds the game and its asset pack, and starts it: a window when a display is
# available, otherwise a headless run of the first minute that writes screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVOK_TESTS=OFF -DTAVOK_BENCH=OFF
cmake --build build/release
if cmake --build build/release --target help | grep -q '^assetpack'; then cmake --build build/release --target assetpack; fi
bin=build/release/tavok
assets=build/release/assets
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$bin" --assets "$assets" "$@"
fi
out=build/release/first-minute
mkdir -p "$out"
echo "no display: playing the first minute headless; screenshots go to $out"
# Without --script the headless program plays its built-in first minute and prints each screenshot's path.
# The demo plays a new player's first lesson, so it starts from a fresh save of its own every time.
rm -rf "$out/save"
( cd "$out" && "../tavok" --headless --assets "../assets" --save-dir "save" "$@" )
