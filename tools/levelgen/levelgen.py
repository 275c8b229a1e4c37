#!/usr/bin/env python3
"""Writes game/data/tables/levels.csv: the goals and the ordered dishes of every stage.

Run from anywhere:  python3 tools/levelgen/levelgen.py [--check]
The output is deterministic; --check writes nothing and fails when levels.csv is not what the rules give. Re-tune by editing the constants and rules below, run it again and commit
levels.csv; the validator test (tests/game/data/LevelRulesTest.cpp) checks every rule over all levels, and
tools/levelreport prints the result per stage.

Rules
- PINNED rows are kept exactly as given.
- Dishes: a stage with running number r = (level - 1) * 3 + stage may order any dish of its family whose
  unlock value S is at most r, and always orders the dish whose S equals r. Stage 1 prefers the newest dish
  and every second one below it, stage 2 the ones in between, stage 3 the newest in a row (each list is written newest first). A dish is skipped
  when it would take the stage past 14 ingredients or 4 kitchenware items.
- Dish counts grow by one every four levels: stages 1 and 2 up to 6 (event levels 5), stage 3 one more up to 5.
- Goals: the pinned goals stay exactly as given. Every other goal column is interpolated linearly in the
  level between the anchors of goal_anchors.csv (beside this file), which tools/balance/fit_goals.py fits
  to what the built-in good and average players reach with what a free player owns by then
  (tools/balance/economy.py): three stars for the good player and one for the average one on every
  stage. A pinned value at or below the fitted line is an anchor of its column too (the line bends down
  to it, as at the start); one above it stands alone, a level that asks more than its neighbours. The
  heart goal (stage 2) and the served-guest goal (stage 3) are capped by what a 70-second shift can seat
  (capacity below).
"""
import csv
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
TABLES = os.path.join(ROOT, 'game', 'data', 'tables')

NORMAL_LEVELS = 195
EVENT_LEVELS = 30
EVENT_DISHES = range(86, 103)
MAX_INGREDIENTS = 14
MAX_KITCHENWARE = 4

# (family, level) -> ((coins1), (coins2, hearts2), (coins3, served3), dishes1, dishes2, dishes3)
PINNED = {
    ('normal', 1): ((100,), (241, 29), (248, 7), [1], [2, 1], [2, 1]),
    ('normal', 2): ((245,), (269, 30), (261, 7), [3, 1], [3, 2], [3, 2, 1]),
    ('normal', 10): ((476,), (482, 50), (495, 11), [9, 7, 5, 3], [8, 6, 4, 2], [9, 8, 7, 6, 5]),
    ('normal', 50): (None, None, None, [41, 39, 37, 35, 33, 31], [40, 38, 36, 34, 32, 30], [41, 40, 39, 38, 36]),
    ('normal', 100): ((2205,), (2525, 90), (2577, 19), None, None, None),
    ('normal', 195): ((3128,), (2986, 83), (3462, 19),
                      [144, 142, 140, 138, 136], [143, 141, 139, 137, 135], [144, 143, 142, 141, 140]),
    ('event', 1): ((191,), (231, 26), (218, 7), [86], [87, 86], [87, 86]),
    ('event', 30): ((1603,), (1894, 88), (1694, 18),
                    [102, 100, 98, 96, 94], [101, 99, 97, 95, 93], [102, 101, 100, 99, 98]),
}


ANCHORS = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'goal_anchors.csv')


def read_anchors():
    """family -> [(level, (coins1, coins2, hearts2, coins3, served3))]"""
    out = {}
    with open(ANCHORS) as f:
        for row in csv.DictReader(r for r in f if not r.startswith('#')):
            out.setdefault(row['family'], []).append(
                (int(row['level']), tuple(int(row[k]) for k in ('coins1', 'coins2', 'hearts2', 'coins3', 'served3'))))
    return out


def guest_interval(level):
    return max(5.0 - 0.01 * level, 2.0)


def seat_capacity(level):
    """Guests a 70-second shift can seat: one at 1 s, one at 3 s, then one every guest interval."""
    return 2 + int(67.0 / guest_interval(level))


def read_dishes():
    dishes = {}
    with open(os.path.join(TABLES, 'dishes.csv')) as f:
        rows = [r for r in f if not r.startswith('#')]
    for row in csv.DictReader(rows):
        dishes[int(row['dish'])] = (int(row['kitchenware']), int(row['unlock']),
                                    [int(x) for x in row['ingredients'].split()])
    return dishes


def fits(dishes, chosen):
    ingredients = set()
    kitchenware = set()
    for d in chosen:
        kitchenware.add(dishes[d][0])
        ingredients.update(dishes[d][2])
    return len(ingredients) <= MAX_INGREDIENTS and len(kitchenware) <= MAX_KITCHENWARE


def dish_count(family, level, stage):
    base = 2 + (level - 1) // 4
    cap = 5 if family == 'event' else 6
    n12 = min(cap, base)
    return n12 if stage < 3 else min(5, n12 + 1)


def pick_dishes(dishes, family, level, stage):
    r = (level - 1) * 3 + stage
    own = [d for d in dishes if (d in EVENT_DISHES) == (family == 'event')]
    known = sorted((d for d in own if dishes[d][1] <= r), key=lambda d: -dishes[d][1])
    chosen = [d for d in known if dishes[d][1] == r]
    if stage == 1:
        order = known[0::2] + known[1::2]
    elif stage == 2:
        order = known[1::2] + known[0::2]
    else:
        order = known
    want = dish_count(family, level, stage)
    for d in order:
        if len(chosen) >= want:
            break
        if d not in chosen and fits(dishes, chosen + [d]):
            chosen.append(d)
    return sorted(chosen, reverse=True)


def interpolate(anchors, level):
    """Linear between the pinned (level, value) pairs; constant beyond the last one."""
    anchors = sorted(anchors)
    if level <= anchors[0][0]:
        return anchors[0][1]
    for (l0, v0), (l1, v1) in zip(anchors, anchors[1:]):
        if level <= l1:
            return v0 + (v1 - v0) * (level - l0) / (l1 - l0)
    return anchors[-1][1]


PINNED_COLUMNS = (lambda p: p[0][0], lambda p: p[1][0], lambda p: p[1][1], lambda p: p[2][0],
                  lambda p: p[2][1])


def column_anchors(anchors, family, i):
    """The anchors of goal column i: the fitted ones, with a pinned value in place of the fitted line
    where it is not above it."""
    pinned = {lv: PINNED_COLUMNS[i](p) for (fam, lv), p in PINNED.items() if fam == family and p[0] is not None}
    fitted = [(lv, g[i]) for lv, g in anchors[family] if lv not in pinned]
    low = [(lv, v) for lv, v in pinned.items() if v <= interpolate(fitted, lv)]
    return sorted(fitted + low)


def goals(anchors, family, level):
    pin = PINNED.get((family, level))
    if pin and pin[0] is not None:
        return pin[0][0], pin[1][0], pin[1][1], pin[2][0], pin[2][1]
    col = lambda i: interpolate(column_anchors(anchors, family, i), level)
    cap = seat_capacity(level)
    coins1, coins2, coins3 = round(col(0)), round(col(1)), round(col(3))
    hearts = max(1, min(math.floor(col(2)), 5 * cap))
    served = max(1, min(math.floor(col(4)), cap))
    return coins1, coins2, hearts, coins3, served


def main():
    dishes = read_dishes()
    anchors = read_anchors()
    lines = ['# Stage goals and ordered dishes, written by tools/levelgen/levelgen.py (edit the rules there).',
             '# coins: the coin goal (one star at 44 %, three at 95 %); hearts: goal of stage 2; served: guests',
             '# served, goal of stage 3 (0 = no goal); dishes: the dish numbers its guests order.',
             'family,level,stage,coins,hearts,served,dishes']
    for family, count in (('normal', NORMAL_LEVELS), ('event', EVENT_LEVELS)):
        for level in range(1, count + 1):
            c1, c2, hearts, c3, served = goals(anchors, family, level)
            pin = PINNED.get((family, level))
            rows = [(c1, 0, 0), (c2, hearts, 0), (c3, 0, served)]
            for stage in (1, 2, 3):
                listed = pin[2 + stage] if pin and pin[2 + stage] is not None else \
                    pick_dishes(dishes, family, level, stage)
                c, h, s = rows[stage - 1]
                lines.append(f'{family},{level},{stage},{c},{h},{s},' + ' '.join(map(str, listed)))
    text = '\n'.join(lines) + '\n'
    path = os.path.join(TABLES, 'levels.csv')
    if '--check' in sys.argv[1:]:
        with open(path) as f:
            if f.read() != text:
                sys.exit(path + ' differs from what tools/levelgen/levelgen.py writes')
        return
    with open(path, 'w') as f:
        f.write(text)


if __name__ == '__main__':
    main()
