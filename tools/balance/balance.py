#!/usr/bin/env python3
"""Balance report: plays stages with the built-in good and average players and tabulates the results.

The good player first plays the tutorial shift and levels 1 and 2 from a fresh save; from that save
the tool writes, for every stage, the save keys of a player about to play it (earlier stages starred,
the level open, full power). Then every stage is played from its save by each skill, in parallel
processes (one per core). Each run prints `autoplay {json}`; the table compares the coins with the
coin goal (one star at 44 %, three at 95 %) and the hearts and served guests with their goals.

    tools/balance/balance.py --tavok build/tavok --assets build/assets --levels 1-195 --every 5 --out report.md
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile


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


def stage_save_values(level, stage):
    """The save keys of a player about to play level-stage: every earlier stage three-starred, the
    level open, full power. Upgrades stay as the tutorial left them (their screens are not in the game
    yet, so no player could have bought any)."""
    values = {"AAA": str(level), "FFF": "15"}
    starred = 0
    for l in range(1, level + 1):
        for s in (1, 2, 3):
            if (l, s) >= (level, stage):
                break
            values[f"LLL_{l}_{s}"] = "3"
            starred += 1
    values["CCC"] = str(starred + 1)
    return values


def write_stage_save(base_dir, out_dir, level, stage):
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
        if key.startswith(("LLL_", "MMM_", "MAA_")) and not key.startswith("LLL_WSJ"):
            del element.attrib[key]
    for key, value in stage_save_values(level, stage).items():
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
    saves = {}
    for level, stage in stages:
        out = os.path.join(work, f"save_{level}_{stage}")
        write_stage_save(base, out, level, stage)
        saves[(level, stage)] = out
    return saves


def play_stage(opts, work, save, level, stage, skill):
    run_dir = os.path.join(work, f"run_{level}_{stage}_{skill}")
    shutil.copytree(save, run_dir)
    lines, err = run_tavok(opts.tavok, opts.assets, run_dir,
                           ["--autoplay-stage", f"{level}-{stage}", "--autoplay-repeat", "1",
                            "--autoplay-skill", skill], opts.timeout)
    shutil.rmtree(run_dir, ignore_errors=True)
    done = [l for l in lines if not l.get("reason")]
    return level, stage, skill, (done[0] if done else None), err or (lines[0].get("reason") if lines else "")


def table(results):
    out = ["| stage | skill | coins / goal | share | stars | hearts / goal | served / goal | lost | note |",
           "|---|---|---|---|---|---|---|---|---|"]
    for (level, stage, skill), (r, err) in sorted(results.items()):
        if r is None:
            out.append(f"| {level}-{stage} | {skill} | | | | | | | {err or 'no result'} |")
            continue
        goal = r["coinGoal"] or 1
        out.append(f"| {level}-{stage} | {skill} | {r['coins']} / {r['coinGoal']} | {100 * r['coins'] / goal:.0f} % "
                   f"| {r['stars']} | {r['hearts']} / {r['heartsGoal']} | {r['served']} / {r['servedGoal']} "
                   f"| {r['lost']} | |")
    return "\n".join(out) + "\n"


def summary(results):
    want = {"good": 3, "average": 1}
    misses = [f"{l}-{s} {k}" for (l, s, k), (r, _) in sorted(results.items())
              if r is None or r["stars"] < want.get(k, 0)]
    if not results:
        return "No stage was played.\n"
    if not misses:
        return "Every stage reached its aim: three stars for the good player, one for the average one.\n"
    return "Stages below their aim (good: 3 stars, average: 1): " + ", ".join(misses) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tavok", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--levels", type=parse_levels, default=(1, 195), help="normal levels FIRST-LAST")
    ap.add_argument("--every", type=int, default=1, help="play every Nth level of the range (a sample)")
    ap.add_argument("--skills", default="good,average")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--timeout", type=int, default=600, help="seconds per process")
    ap.add_argument("--out", default="-")
    opts = ap.parse_args()
    skills = [s for s in opts.skills.split(",") if s]
    for s in skills:
        if s not in ("good", "average"):
            ap.error(f"unknown skill {s!r} (good or average)")
    if not os.access(opts.tavok, os.X_OK):
        ap.error(f"{opts.tavok} is not an executable")

    first, last = opts.levels
    if opts.every < 1:
        ap.error("--every must be at least 1")
    stages = [(l, s) for l in range(first, last + 1, opts.every) for s in (1, 2, 3)]
    with tempfile.TemporaryDirectory(prefix="tavok-balance-") as work:
        saves = prepare_saves(opts, work, stages)
        results = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
            jobs = [pool.submit(play_stage, opts, work, save, level, stage, skill)
                    for (level, stage), save in sorted(saves.items()) for skill in skills]
            for j in concurrent.futures.as_completed(jobs):
                level, stage, skill, r, err = j.result()
                results[(level, stage, skill)] = (r, err)
    missing = [f"{l}-{s}" for l, s in stages if (l, s) not in saves]
    text = "# Balance report\n\n" + table(results) + "\n" + summary(results)
    if missing:
        text += f"Stages without a prepared save: {', '.join(missing)}\n"
    if opts.out == "-":
        sys.stdout.write(text)
    else:
        with open(opts.out, "w") as f:
            f.write(text)
    return 0 if results and not missing else 1


if __name__ == "__main__":
    sys.exit(main())
