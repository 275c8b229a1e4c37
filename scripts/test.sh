#!/usr/bin/env bash
# The formatting check, then the test build (AddressSanitizer + UndefinedBehaviorSanitizer, warnings as
# errors) and every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
# Every C++ source as .clang-format lays it out (clang-format 14, as Debian ships it).
find engine game host tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format-14 --dry-run -Werror
# The layout tours play with a tavok built without sanitizers (several times faster, the same layout).
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVOK_TESTS=OFF -DTAVOK_BENCH=OFF
cmake --build build/release --target tavok
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVOK_SANITIZE=ON -DTAVOK_WERROR=ON \
    -DTAVOK_LAYOUT_TAVOK="$PWD/build/release/tavok"
cmake --build build/test
if cmake --build build/test --target help | grep -q '^assetpack'; then cmake --build build/test --target assetpack; fi
# LeakSanitizer is on for every test; scripts/lsan.supp names the few system libraries it must let be.
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
# A short run of every fuzz target (a few seconds each) keeps them building and clean.
./scripts/fuzz.sh 4
# Each test program also runs whole in one process, so that what one test leaves behind cannot hide
# behind ctest's process per test.
(
    cd build/test/tests
    pids=()
    for t in engine_tests game_tests host_tests; do
        [ -x "$t" ] && { ./"$t" --gtest_brief=1 & pids+=($!); }
    done
    for p in "${pids[@]}"; do wait "$p"; done
)
