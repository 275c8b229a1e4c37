#!/usr/bin/env bash
# Peak memory (and frame pace) of a game window under a virtual X server: the autoplayer plays stage 10-3
# from a prepared save (title, map, preview, the shift, the end screen), then window_popups.script goes
# back to the map and opens and closes five popups. Prints the peak resident set from /usr/bin/time -v.
#
#   bench/window_memory.sh [BUILD_DIR] [RUNS]      (default build/bench, 1 run)
#
# Needs xvfb-run and /usr/bin/time (Debian: xvfb, time). SDL picks its default renderer; set
# SDL_RENDER_DRIVER=software to compare with the software one.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$(cd "${1:-$root/build/bench}" && pwd)"
runs="${2:-1}"
tavok="$build/tavok"
assets="$build/assets"
[ -x "$tavok" ] || { echo "window_memory: no $tavok (build the Release build first)" >&2; exit 2; }
work="$(mktemp -d "${TMPDIR:-/tmp}/tavok-window-memory.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# a save about to play 10-3, written by the balance tool from a base save its good player makes
python3 - "$root" "$tavok" "$assets" "$work" <<'PY'
import sys, types
root, tavok, assets, work = sys.argv[1:]
sys.path.insert(0, root + "/tools/balance")
import balance
opts = types.SimpleNamespace(tavok=tavok, assets=assets, timeout=600, earnings=None)
saves = balance.prepare_saves(opts, work, [("normal", 10, 3)])
if not saves:
    sys.exit("window_memory: no prepared save")
import shutil
shutil.copytree(saves[("normal", 10, 3)], work + "/save")
PY

for run in $(seq 1 "$runs"); do
    rm -rf "$work/run" && cp -r "$work/save" "$work/run"
    (cd "$work" && xvfb-run -a -s "-screen 0 1920x1080x24" /usr/bin/time -v -o "$work/time.txt" "$tavok" --save-dir "$work/run" \
        --assets "$assets" --autoplay --autoplay-stage 10-3 --autoplay-repeat 1 \
        --script "$here/window_popups.script" >"$work/out.txt" 2>"$work/err.txt") || {
        tail -20 "$work/err.txt" >&2
        exit 1
    }
    grep -q '^autoplay {' "$work/out.txt" || { echo "window_memory: the shift was not played" >&2; exit 1; }
    grep -q '^popups done' "$work/out.txt" ||
        { echo "window_memory: the popups script did not finish" >&2; tail -5 "$work/out.txt" >&2; exit 1; }
    peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
    echo "run $run: peak RSS $((peak / 1024)) MB ($peak kB), wall $wall"
done
