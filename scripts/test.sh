#!/usr/bin/env bash
# The formatting check, then the test build (AddressSanitizer + UndefinedBehaviorSanitizer, warnings as
# errors) and every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
# Every C++ source as .clang-format lays it out (clang-format 14, as Debian ships it).
find engine game host tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format-14 --dry-run -Werror
# What ships (the game, its tools and the asset pack) as a Release build with warnings as errors: some
# warnings appear only at -O3. Its tavok, built without sanitizers, plays the layout tours (several times
# faster, the same layout); play.sh and gallery.sh use this build too.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVOK_TESTS=OFF -DTAVOK_BENCH=OFF \
    -DTAVOK_WERROR=ON
cmake --build build/release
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
# behind ctest's process per test (tests/CMakeLists.txt writes the list of them to programs.txt).
(
    cd build/test/tests
    pids=()
    while read -r t; do
        ./"$t" --gtest_brief=1 &
        pids+=($!)
    done <programs.txt
    rc=0
    for p in "${pids[@]}"; do wait "$p" || rc=1; done
    exit $rc
)
