#!/usr/bin/env python3
"""Balance report: plays stages with the built-in good and average players and tabulates the results.

The good player first plays the tutorial shift and levels 1 and 2 from a fresh save; from that save
the tool writes, for every stage, the save keys of a player about to play it: earlier stages starred,
the level open and its lock passed, full power, and the wallet and upgrades (kitchenware, facilities,
drinks and snacks, ingredient levels) that the model player of economy.py owns by then. Then every stage
is played from its save by each skill, in parallel processes (one per core). Each run prints
`autoplay {json}`; the table compares the coins with the coin goal (one star at 44 %, three at 95 %) and
the hearts and served guests with their goals.

    tools/balance/balance.py --tavok build/tavok --assets build/assets --levels 1-195 --events 1-30 \
        --out docs/balance-report.md --json results.json
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import economy


def run_tavok(tavok, assets, save_dir, args, timeout):
    cmd = [tavok, "--headless", "--save-dir", save_dir, "--assets", assets, "--autoplay"] + args
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return [], f"timed out after {timeout} s"
    lines = []
    for line in p.stdout.splitlines():
        if line.startswith("autoplay "):
            try:
                lines.append(json.loads(line[len("autoplay "):]))
            except json.JSONDecodeError:
                return lines, "unreadable autoplay line: " + line
    err = p.stderr.strip().splitlines()
    return lines, (err[-1] if p.returncode != 0 and err else "")


def parse_levels(text):
    first, _, last = text.partition("-")
    a, b = int(first), int(last or first)
    if a < 1 or b < a:
        raise argparse.ArgumentTypeError(f"bad level range {text!r}")
    return a, b


SAVE_NAME = "Tavok_config.xml"
SAVE_KEY = 7  # byte i of a saved value moves up by (i XOR 7)


def encode_value(text):
    return "".join(chr(ord(c) + ((i ^ SAVE_KEY) & 0xFF)) for i, c in enumerate(text))


def decode_value(text):
    return "".join(chr(ord(c) - ((i ^ SAVE_KEY) & 0xFF)) for i, c in enumerate(text))


def stage_save_values(family, level, stage, owned):
    """The save keys of a player about to play family level-stage: every stage it took before (in the
    model player's order, normal and event) three-starred, full power, and what it owns by then."""
    values = dict(owned[(family, level, stage)])
    values["FFF"] = "15"
    done = {"normal": 0, "event": 0}
    for fam, lv in economy.play_order():
        for st in (1, 2, 3):
            if (fam, lv, st) == (family, level, stage):
                values["CCC"] = str(done["normal"] + 1)
                values["CCC_WSJ"] = str(done["event"] + 1)
                values["AAA" if family == "normal" else "AAA_WSJ"] = str(level)
                return values
            values[f"LLL_{lv}_{st}" if fam == "normal" else f"LLL_WSJ_{lv}_{st}"] = "3"
            done[fam] += 1
        if fam == "event":
            values["AAA_WSJ"] = str(min(lv + 1, economy.EVENT_LEVELS))
    raise KeyError(f"{family} {level}-{stage} is not a stage")


def write_stage_save(base_dir, out_dir, family, level, stage, owned):
    import xml.etree.ElementTree as ET
    shutil.copytree(base_dir, out_dir)
    # the backup copy would only describe the base game; the prepared file is the whole save
    backup = os.path.join(out_dir, SAVE_NAME + ".last-good")
    if os.path.exists(backup):
        os.remove(backup)
    path = os.path.join(out_dir, SAVE_NAME)
    tree = ET.parse(path)
    element = tree.getroot().find("ABCD")
    if element is None:
        raise RuntimeError(f"{path}: no ABCD element")
    for key in list(element.attrib):
        if key.startswith(("LLL_", "MMM_", "MAA_", "NNN_", "OOO_", "OAA_")):
            del element.attrib[key]
    for key, value in stage_save_values(family, level, stage, owned).items():
        element.set(key, encode_value(value))
    tree.write(path, encoding="UTF-8", xml_declaration=True)


def prepare_saves(opts, work, stages):
    """A save before each of the stages, written from one base save the good player makes by playing
    the tutorial shift and levels 1 and 2 from a fresh start."""
    base = os.path.join(work, "base")
    os.makedirs(base, exist_ok=True)
    lines, err = run_tavok(opts.tavok, opts.assets, base,
                           ["--autoplay-until", "3", "--autoplay-skill", "good"], opts.timeout)
    if err or not os.path.exists(os.path.join(base, SAVE_NAME)):
        print(f"balance: the base save could not be made: {err or 'no save file'}", file=sys.stderr)
        return {}
    owned = economy.owned_before(economy.read_goals(), opts.earnings)
    saves = {}
    for family, level, stage in stages:
        out = os.path.join(work, f"save_{family}_{level}_{stage}")
        write_stage_save(base, out, family, level, stage, owned)
        saves[(family, level, stage)] = out
    return saves


def play_stage(opts, work, save, family, level, stage, skill):
    run_dir = os.path.join(work, f"run_{family}_{level}_{stage}_{skill}")
    shutil.copytree(save, run_dir)
    lines, err = run_tavok(opts.tavok, opts.assets, run_dir,
                           (["--autoplay-mode", family] if family != "normal" else [])
                           + ["--autoplay-stage", f"{level}-{stage}", "--autoplay-repeat", "1",
                              "--autoplay-skill", skill], opts.timeout)
    shutil.rmtree(run_dir, ignore_errors=True)
    done = [l for l in lines if not l.get("reason")]
    return (family, level, stage, skill), (done[0] if done else None), \
        err or (lines[0].get("reason") if lines else "")


def progress_line(done, planned, elapsed):
    """One line of progress: runs done of planned and the time left at the rate so far."""
    left = elapsed / done * (planned - done) if done else 0
    return f"balance: {done} of {planned} stage runs done, {elapsed:.0f} s so far, about {left:.0f} s left"


WANT = {"good": 3, "average": 1}


def reached(r, skill):
    """The stage's aim for the skill: its stars, with the heart and served-guest goals met (a shift that
    misses them does not pass, whatever its coins)."""
    return (r is not None and r["stars"] >= WANT.get(skill, 0) and r["hearts"] >= r["heartsGoal"]
            and r["served"] >= r["servedGoal"])


def stage_name(family, level, stage):
    return f"{level}-{stage}" if family == "normal" else f"E{level}-{stage}"


def table(results):
    out = ["| stage | skill | coins / goal | share | stars | hearts / goal | served / goal | lost | note |",
           "|---|---|---|---|---|---|---|---|---|"]
    order = {"normal": 0, "event": 1}
    for (family, level, stage, skill), (r, err) in sorted(results.items(), key=lambda kv: (order[kv[0][0]],) + kv[0][1:]):
        name = stage_name(family, level, stage)
        if r is None:
            out.append(f"| {name} | {skill} | | | | | | | {err or 'no result'} |")
            continue
        goal = r["coinGoal"] or 1
        note = "" if reached(r, skill) else "below aim"
        out.append(f"| {name} | {skill} | {r['coins']} / {r['coinGoal']} | {100 * r['coins'] / goal:.0f} % "
                   f"| {r['stars']} | {r['hearts']} / {r['heartsGoal']} | {r['served']} / {r['servedGoal']} "
                   f"| {r['lost']} | {note} |")
    return "\n".join(out) + "\n"


def summary(results):
    if not results:
        return "No stage was played.\n"
    lines = ["| skill | stages | aim | reached | 3 stars | 2 | 1 | 0 | no result | mean share of the goal |",
             "|---|---|---|---|---|---|---|---|---|---|"]
    for skill in sorted({k[3] for k in results}):
        rows = [r for k, (r, _) in results.items() if k[3] == skill]
        got = [r for r in rows if r]
        stars = [sum(1 for r in got if r["stars"] == n) for n in (3, 2, 1, 0)]
        hit = sum(1 for r in got if reached(r, skill))
        share = sum(r["coins"] / max(r["coinGoal"], 1) for r in got) / max(len(got), 1)
        lines.append(f"| {skill} | {len(rows)} | {WANT.get(skill, 0)} stars | {hit} | "
                     + " | ".join(map(str, stars)) + f" | {len(rows) - len(got)} | {100 * share:.0f} % |")
    misses = [stage_name(*k[:3]) + " " + k[3] for k, (r, _) in sorted(results.items())
              if not reached(r, k[3])]
    text = "\n".join(lines) + "\n\n"
    if not misses:
        return text + "Every stage reached its aim: three stars for the good player, one for the average one.\n"
    return text + "Stages below their aim: " + ", ".join(misses) + "\n"


def read_earnings(path):
    """The good player's coins per stage from an earlier --json file (the model player earns them)."""
    with open(path) as f:
        rows = json.load(f)
    return {(r["family"], r["level"], r["stage"]): r["coins"] for r in rows
            if r.get("skill") == "good" and r.get("coins") is not None}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tavok", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--levels", type=parse_levels, default=(1, 195), help="normal levels FIRST-LAST")
    ap.add_argument("--events", type=parse_levels, default=None, help="event levels FIRST-LAST")
    ap.add_argument("--no-normal", action="store_true", help="play only the event levels")
    ap.add_argument("--every", type=int, default=1, help="play every Nth level of the range (a sample)")
    ap.add_argument("--skills", default="good,average")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--timeout", type=int, default=600, help="seconds per process")
    ap.add_argument("--earnings", type=read_earnings, default=None,
                    help="an earlier --json file: the model player earns what the good player did there")
    ap.add_argument("--json", help="also write every result as JSON here")
    ap.add_argument("--notes", help="a Markdown file whose text goes under the title (how to read the run)")
    ap.add_argument("--out", default="-")
    ap.add_argument("--charts", help="also draw the results as PNGs into this folder and show them in the report")
    opts = ap.parse_args()
    skills = [s for s in opts.skills.split(",") if s]
    for s in skills:
        if s not in ("good", "average"):
            ap.error(f"unknown skill {s!r} (good or average)")
    if not os.access(opts.tavok, os.X_OK):
        ap.error(f"{opts.tavok} is not an executable")
    if opts.every < 1:
        ap.error("--every must be at least 1")
    if opts.levels[1] > economy.NORMAL_LEVELS:
        ap.error(f"there are {economy.NORMAL_LEVELS} normal levels")
    if opts.events and opts.events[1] > economy.EVENT_LEVELS:
        ap.error(f"there are {economy.EVENT_LEVELS} event levels")

    stages = []
    if not opts.no_normal:
        first, last = opts.levels
        stages += [("normal", l, s) for l in range(first, last + 1, opts.every) for s in (1, 2, 3)]
    if opts.events:
        first, last = opts.events
        stages += [("event", l, s) for l in range(first, last + 1, opts.every) for s in (1, 2, 3)]
    with tempfile.TemporaryDirectory(prefix="tavok-balance-") as work:
        saves = prepare_saves(opts, work, stages)
        results = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
            jobs = [pool.submit(play_stage, opts, work, save, *key, skill)
                    for key, save in sorted(saves.items()) for skill in skills]
            started = time.monotonic()
            for done, j in enumerate(concurrent.futures.as_completed(jobs), 1):
                key, r, err = j.result()
                results[key] = (r, err)
                print(progress_line(done, len(jobs), time.monotonic() - started), file=sys.stderr, flush=True)
    missing = [stage_name(*k) for k in stages if k not in saves]
    notes = ""
    if opts.notes:
        with open(opts.notes) as f:
            notes = f.read().strip() + "\n\n"
    text = "# Balance report\n\n" + notes + "## Results\n\n" + summary(results) + "\n" + table(results)
    if missing:
        text += f"\nStages without a prepared save: {', '.join(missing)}\n"
    if opts.charts:
        import charts
        rows = [dict(r, family=k[0], level=k[1], stage=k[2], skill=k[3]) for k, (r, _) in results.items() if r]
        written = charts.write_charts(rows, opts.charts)
        base = os.path.dirname(os.path.abspath(opts.out)) if opts.out != "-" else os.getcwd()
        text = text.replace("## Results\n", charts.markdown(written, os.path.relpath(opts.charts, base)) + "## Results\n", 1)
    if opts.out == "-":
        sys.stdout.write(text)
    else:
        with open(opts.out, "w") as f:
            f.write(text)
    if opts.json:
        rows = [dict(r or {}, family=k[0], level=k[1], stage=k[2], skill=k[3], error=err)
                for k, (r, err) in sorted(results.items())]
        with open(opts.json, "w") as f:
            json.dump(rows, f, indent=0)
    return 0 if results and not missing else 1


if __name__ == "__main__":
    sys.exit(main())
