#!/usr/bin/env python3
"""Fits the stage goals to what the built-in players reach, for tools/levelgen/levelgen.py.

Reads the --json results of tools/balance/balance.py (both skills; several runs count together, the
lowest result of each stage standing) and writes
tools/levelgen/goal_anchors.csv: the goals at anchor levels, between which levelgen interpolates.

Rules (the aims: three stars for the good player, one for the average one, on every stage):
- Anchors every ANCHOR_STEP levels; an anchor takes the stages of the levels up to a step away, so every
  level between two anchors counts for both and the line between them stays under its results.
- Coin goal: the good player's lowest earnings in the window times COIN_SHARE (three stars need 95 %),
  and at most the average player's lowest earnings / 0.44 (one star needs 44 %).
- Heart goal (stage 2) and served-guest goal (stage 3): the lower of the two players' lowest results in
  the window times SURE_SHARE, so both pass them; the average player, not the good one, sets them.
- Level 1 is left out: its first stage is the tutorial's short shift and its goals are given.
- No goal falls from one level to the next: each anchor is at most the one after it (the lower one
  wins), so a goal never asks more than a later level asks.

    tools/balance/fit_goals.py results.json [more.json ...] [--out tools/levelgen/goal_anchors.csv]
"""
import argparse
import csv
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
ANCHOR_STEP = {'normal': 5, 'event': 3}
LEVELS = {'normal': 195, 'event': 30}
COIN_SHARE = 0.97
SURE_SHARE = 0.95
ONE_STAR = 0.44


def anchors(family):
    step = ANCHOR_STEP[family]
    out = [1] + list(range(step, LEVELS[family] + 1, step))
    if out[-1] != LEVELS[family]:
        out.append(LEVELS[family])
    return out


def fit(rows):
    by = {}
    for r in rows:
        if r.get('coins') is None or r.get('error') or (r['family'], r['level']) == ('normal', 1):
            continue
        by.setdefault((r['family'], r['stage'], r['skill']), []).append(r)
    out = []
    for family in ('normal', 'event'):
        if not any(k[0] == family for k in by):
            continue
        step = ANCHOR_STEP[family]
        for a in anchors(family):
            goals = []
            for stage in (1, 2, 3):
                near = lambda skill: [r for r in by.get((family, stage, skill), [])
                                      if abs(r['level'] - a) <= step]
                good, avg = near('good'), near('average')
                if not good or not avg:
                    goals = None
                    break
                coins = min(COIN_SHARE * min(r['coins'] for r in good), min(r['coins'] for r in avg) / ONE_STAR)
                both = good + avg
                hearts = math.floor(SURE_SHARE * min(r['hearts'] for r in both)) if stage == 2 else 0
                served = math.floor(SURE_SHARE * min(r['served'] for r in both)) if stage == 3 else 0
                goals += [max(1, math.floor(coins)), hearts, served]
            if goals:
                out.append([family, a] + [goals[0], goals[3], goals[4], goals[6], goals[8]])
        mine = [row for row in out if row[0] == family]
        for later, row in zip(reversed(mine), list(reversed(mine))[1:]):
            for col in range(2, 7):
                row[col] = min(row[col], later[col])
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('results', nargs='+')
    ap.add_argument('--out', default=os.path.join(ROOT, 'tools', 'levelgen', 'goal_anchors.csv'))
    opts = ap.parse_args()
    results = []
    for path in opts.results:
        with open(path) as f:
            results += json.load(f)
    rows = fit(results)
    if not rows:
        sys.exit(f'{", ".join(opts.results)}: no stage with results of both players')
    with open(opts.out, 'w', newline='') as f:
        f.write('# Goals at anchor levels, fitted by tools/balance/fit_goals.py to the built-in players\n'
                '# (see the rules there); tools/levelgen/levelgen.py interpolates between them.\n')
        w = csv.writer(f, lineterminator='\n')
        w.writerow(['family', 'level', 'coins1', 'coins2', 'hearts2', 'coins3', 'served3'])
        w.writerows(rows)
    return 0


if __name__ == '__main__':
    sys.exit(main())
