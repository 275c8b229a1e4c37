#!/usr/bin/env bash
# libFuzzer over every reader of outside data. Builds the targets with clang (build/fuzz: ASan, UBSan,
# LeakSanitizer), runs each seed and past crasher once, then fuzzes each target for SECONDS from its seeds.
#
#   ./scripts/fuzz.sh [SECONDS] [TARGET...]     default 5 seconds, every target (fuzz/CMakeLists.txt lists them)
#
# FUZZ_JOBS=N fuzzes N targets at once (default: the number of cores). Inputs found are kept in
# build/fuzz/corpus/TARGET for the next run, crashers go to build/fuzz/artifacts/TARGET/, logs to
# build/fuzz/logs/TARGET.log. A crasher worth keeping is copied into fuzz/reproducers/TARGET/ with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
seconds=${1:-5}
[ $# -gt 0 ] && shift
all=(language_file host_message script bmfont ccz_pvr sprite_sheet particle_plist armature_xml save_load)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
jobs=${FUZZ_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOK_SANITIZE=ON \
    -DTAVOK_FUZZ=ON -DTAVOK_WERROR=ON -DTAVOK_TESTS=OFF -DTAVOK_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz

fuzz_one() {
    local t=$1 bin=build/fuzz/fuzz/fuzz_$1 log=build/fuzz/logs/$1.log
    mkdir -p "build/fuzz/corpus/$t" "build/fuzz/artifacts/$t" build/fuzz/logs
    # the seeds and past crashers, each once
    if ! "$bin" fuzz/corpus/"$t"/* $(ls -d fuzz/reproducers/"$t"/* 2>/dev/null) >"$log" 2>&1; then
        echo "fuzz $t: a seed or reproducer fails (see $log)"
        return 1
    fi
    # the target's own log lines go nowhere (-close_fd_mask=2); libFuzzer and the sanitizers still report
    if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -close_fd_mask=2 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/artifacts/$t/" "build/fuzz/corpus/$t" "fuzz/corpus/$t" >>"$log" 2>&1; then
        echo "fuzz $t: FAILED, crasher in build/fuzz/artifacts/$t/ (see $log)"
        return 1
    fi
    local runs cov
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "fuzz $t: ${runs:-?} inputs in ${seconds} s, ${cov:-cov: ?}, clean"
}

failed=0
pids=()
for t in "${targets[@]}"; do
    fuzz_one "$t" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
