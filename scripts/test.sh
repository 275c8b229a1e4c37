#!/usr/bin/env bash
# The test build (AddressSanitizer + UndefinedBehaviorSanitizer, warnings as errors), then every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVOK_SANITIZE=ON -DTAVOK_WERROR=ON
cmake --build build/test
if cmake --build build/test --target help | grep -q '^assetpack'; then cmake --build build/test --target assetpack; fi
# Leak checking stays off: the video and audio drivers SDL loads with dlopen leak at exit and unload before
# LeakSanitizer can name them, so no suppression can single them out.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
