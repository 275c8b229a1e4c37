#!/usr/bin/env bash
# Records a session of the real program and replays it headless from the kept save folder:
#   record_replay.sh TAVOK ASSETS WORK window    a window session (under a virtual X server) replayed headless
#   record_replay.sh TAVOK ASSETS WORK headless  the same session recorded headless
#   record_replay.sh TAVOK ASSETS WORK kill      a recording cut short by SIGKILL replays up to its end
# The session (session.script beside this file) starts from the level-6 save of the store scenario.
set -euo pipefail
tavok=$1 assets=$2 work=$3 mode=$4
here=$(cd "$(dirname "$0")" && pwd)
seed=$here/../scenarios/store/Tavok_config.xml
clock="2026-12-20 12:00:00"

rm -rf "$work"
mkdir -p "$work/save" "$work/replay"
cp "$seed" "$work/save/"
cd "$work"
{ cat "$here/session.script"; echo "tree end-tree.json"; echo "state end-state.json"; } > session.script

fail() { echo "record_replay ($mode): $*" >&2; exit 1; }

case $mode in
window)
    # a small frame keeps the software-rendered window quick; the replay takes it from the recording
    xvfb-run -a -s "-screen 0 800x1000x24" "$tavok" --strict-assets --frame-size 360x780 --save-dir save \
        --assets "$assets" --clock "$clock" --script session.script --record rec.script > run.out 2> run.err \
        || fail "the window session failed: $(tail -3 run.err)"
    grep -q '^step ' rec.script || fail "a window session recorded no frame times"
    ;;
headless)
    "$tavok" --headless --strict-assets --save-dir save --assets "$assets" --clock "$clock" \
        --script session.script --record rec.script > run.out 2> run.err || fail "the session failed: $(tail -3 run.err)"
    ;;
kill)
    { cat "$here/session.script"; echo "wait 3000"; } > long.script
    "$tavok" --headless --save-dir save --assets "$assets" --clock "$clock" --script long.script \
        --record rec.script > run.out 2> run.err &
    pid=$!
    # killed in the shift, a little into the long wait: the session alone records about 120 lines
    for _ in $(seq 1 600); do
        n=$(grep -c . rec.script 2>/dev/null) || n=0
        [ "$n" -gt 125 ] && break
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || fail "the run ended before it could be killed"
    wait "$pid" 2>/dev/null || true
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

[ -d rec.script.save ] || fail "no save folder beside the recording"
cp -r rec.script.save replay/save
{ cat rec.script; echo "tree end-tree.json"; echo "state end-state.json"; } > replay/replay.script
(cd replay && "$tavok" --headless --strict-assets --save-dir save --assets "$assets" --script replay.script \
    > run.out 2> run.err) || fail "the replay failed: $(tail -3 replay/run.err)"

if [ "$mode" = kill ]; then
    # the replay ran every frame the killed session wrote down
    recorded=$(awk '$1 == "frames" { n += $2 } $1 == "step" { n += ($3 == "" ? 1 : $3) } END { print n + 0 }' rec.script)
    [ "$recorded" -gt 60 ] || fail "the killed recording holds only $recorded frames"
    grep -q '"class": "LevelScene"\|"class": "GameScene"' replay/end-tree.json || fail "the replay reached no map or shift"
    echo "record_replay kill: $recorded recorded frames replayed"
    exit 0
fi

cmp -s end-tree.json replay/end-tree.json || fail "the replayed scene tree differs: $(diff end-tree.json replay/end-tree.json | head -5)"
# the state names its own save path; everything else must match
strip() { grep -v '"savePath"' "$1"; }
diff <(strip end-state.json) <(strip replay/end-state.json) > state.diff || fail "the replayed state differs: $(head -5 state.diff)"
for f in Tavok_config.xml Tavok_config.xml.last-good; do
    if [ -e "save/$f" ] || [ -e "replay/save/$f" ]; then
        cmp -s "save/$f" "replay/save/$f" || fail "the replayed $f differs from the session's"
    fi
done
grep -q '"class": "GameScene"' end-tree.json || fail "the session did not reach its shift"
echo "record_replay $mode: tree, state and save identical after $(grep -c . rec.script) recorded lines"
