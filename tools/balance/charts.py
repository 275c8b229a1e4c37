#!/usr/bin/python3
"""Balance charts: the balance report's figures drawn as PNGs for a designer to look at.

Reads the results of a balance run (balance.py --json) or, for a report whose run is not at hand, the
table of the report itself, and writes three kinds of chart into a folder:

- coins-normal-N.png, coins-event.png: each stage's coin goal with its one-, two- and three-star lines
  against what the good and the average player earned, by level (blocks of 65 levels a page);
- goals-normal.png, goals-event.png: the heart and served-guest goals of the stages that set them
  against what the two players reached;
- below-aim.png: the stages below their aim per block of 15 levels, for each player.

    /usr/bin/python3 tools/balance/charts.py --json results.json --out docs/balance-charts
    /usr/bin/python3 tools/balance/charts.py --report docs/balance-report.md --out docs/balance-charts

Uses Debian's python3-matplotlib (run it with the system Python that has it).
"""
import argparse
import json
import os
import re
import sys

STARS = (0.44, 0.76, 0.95)  # share of the coin goal for one, two and three stars
WANT = {"good": 3, "average": 1}
COLOURS = {"good": "#1f77b4", "average": "#ff7f0e"}
LEVELS_PER_PAGE = 65
BLOCK = 15


def reached(r, skill):
    return (r.get("coins") is not None and r["stars"] >= WANT.get(skill, 0) and r["hearts"] >= r["heartsGoal"]
            and r["served"] >= r["servedGoal"])


def read_json(path):
    with open(path) as f:
        rows = json.load(f)
    return [r for r in rows if r.get("coins") is not None]


ROW = re.compile(r"^\| (E?)(\d+)-(\d) \| (good|average) \| (\d+) / (\d+) \| [^|]* \| (\d+) \| (\d+) / (\d+) "
                 r"\| (\d+) / (\d+) \| (\d+) \|")


def read_report(path):
    """The rows of a balance report's table (stages without a result are left out)."""
    rows = []
    with open(path) as f:
        for line in f:
            m = ROW.match(line)
            if not m:
                continue
            ev, level, stage, skill, coins, goal, stars, hearts, hgoal, served, sgoal, lost = m.groups()
            rows.append({"family": "event" if ev else "normal", "level": int(level), "stage": int(stage),
                         "skill": skill, "coins": int(coins), "coinGoal": int(goal), "stars": int(stars),
                         "hearts": int(hearts), "heartsGoal": int(hgoal), "served": int(served),
                         "servedGoal": int(sgoal), "lost": int(lost)})
    return rows


def by_stage(rows, family):
    """{(level, stage): {skill: row}} of one family."""
    out = {}
    for r in rows:
        if r["family"] == family:
            out.setdefault((r["level"], r["stage"]), {})[r["skill"]] = r
    return out


def stage_x(level, stage):
    # the three stages of a level side by side around the level's number
    return level + (stage - 2) * 0.28


def below_aim_blocks(rows):
    """{skill: [count of stages below aim in levels 1-15, 16-30, ...]} for the normal levels."""
    normal = [r for r in rows if r["family"] == "normal"]
    if not normal:
        return {}
    blocks = (max(r["level"] for r in normal) - 1) // BLOCK + 1
    out = {}
    for r in normal:
        counts = out.setdefault(r["skill"], [0] * blocks)
        if not reached(r, r["skill"]):
            counts[(r["level"] - 1) // BLOCK] += 1
    return out


def plot_coins(plt, stages, levels, title, path):
    fig, ax = plt.subplots(figsize=(16, 6))
    keys = sorted(k for k in stages if levels[0] <= k[0] <= levels[1])
    xs = [stage_x(*k) for k in keys]
    goal = [next(iter(stages[k].values()))["coinGoal"] for k in keys]
    for share, style, name in zip(STARS, (":", "--", "-"), ("1 star", "2 stars", "3 stars")):
        ax.step(xs, [g * share for g in goal], where="mid", color="#555555", linestyle=style, linewidth=1,
                label=f"{name} ({share:.0%} of the goal)")
    for skill in ("good", "average"):
        pts = [(stage_x(*k), stages[k][skill]["coins"]) for k in keys if skill in stages[k]]
        if pts:
            ax.scatter(*zip(*pts), s=9, color=COLOURS[skill], label=f"{skill} player", zorder=3)
    ax.set_title(title)
    ax.set_xlabel("level (its three stages side by side)")
    ax.set_ylabel("coins")
    ax.set_xlim(levels[0] - 0.6, levels[1] + 0.6)
    ax.grid(alpha=0.3)
    ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def plot_goals(plt, stages, title, path):
    fig, axes = plt.subplots(2, 1, figsize=(16, 8), sharex=True)
    for ax, field, goal_field, name in ((axes[0], "hearts", "heartsGoal", "hearts"),
                                        (axes[1], "served", "servedGoal", "served guests")):
        # only the stages that set this goal (stage 1 sets none)
        keys = sorted(k for k in stages if next(iter(stages[k].values()))[goal_field] > 0)
        xs = [stage_x(*k) for k in keys]
        ax.scatter(xs, [next(iter(stages[k].values()))[goal_field] for k in keys], marker="_", s=60,
                   color="#333333", label=f"{name} goal", zorder=2)
        for skill in ("good", "average"):
            pts = [(stage_x(*k), stages[k][skill][field]) for k in keys if skill in stages[k]]
            if pts:
                ax.scatter(*zip(*pts), s=9, color=COLOURS[skill], label=f"{skill} player", zorder=3)
        ax.set_ylabel(name)
        ax.set_ylim(bottom=0)
        ax.grid(alpha=0.3)
        ax.legend(loc="upper left", fontsize=8)
    axes[0].set_title(title)
    axes[1].set_xlabel("level")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def plot_below_aim(plt, blocks, path):
    fig, ax = plt.subplots(figsize=(12, 4.5))
    n = max((len(c) for c in blocks.values()), default=0)
    width = 0.4
    for i, skill in enumerate(("good", "average")):
        counts = blocks.get(skill, [0] * n)
        ax.bar([b + (i - 0.5) * width for b in range(n)], counts, width, color=COLOURS[skill],
               label=f"{skill} player (aim: {WANT[skill]} star{'s' if WANT[skill] > 1 else ''})")
    ax.set_xticks(range(n))
    ax.set_xticklabels([f"{b * BLOCK + 1}-{(b + 1) * BLOCK}" for b in range(n)], rotation=45, fontsize=8)
    ax.set_xlabel("levels")
    ax.set_ylabel("stages below their aim")
    ax.set_title("Stages below their aim per block of 15 levels")
    ax.yaxis.get_major_locator().set_params(integer=True)
    ax.grid(axis="y", alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def write_charts(rows, out_dir):
    """Writes the charts of the rows into out_dir; the file names written, in the order to show them."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        raise SystemExit("charts: matplotlib is missing (apt-get install python3-matplotlib, then run this "
                         "with /usr/bin/python3)")
    os.makedirs(out_dir, exist_ok=True)
    written = []
    normal = by_stage(rows, "normal")
    if normal:
        last = max(k[0] for k in normal)
        first = min(k[0] for k in normal)
        page = 0
        for start in range(first, last + 1, LEVELS_PER_PAGE):
            page += 1
            end = min(start + LEVELS_PER_PAGE - 1, last)
            name = f"coins-normal-{page}.png"
            plot_coins(plt, normal, (start, end), f"Coins against the goal, levels {start}-{end}",
                       os.path.join(out_dir, name))
            written.append(name)
        plot_goals(plt, normal, "Heart and served-guest goals against what was reached",
                   os.path.join(out_dir, "goals-normal.png"))
        written.append("goals-normal.png")
    event = by_stage(rows, "event")
    if event:
        levels = (min(k[0] for k in event), max(k[0] for k in event))
        plot_coins(plt, event, levels, "Coins against the goal, event levels", os.path.join(out_dir, "coins-event.png"))
        plot_goals(plt, event, "Heart and served-guest goals against what was reached, event levels",
                   os.path.join(out_dir, "goals-event.png"))
        written += ["coins-event.png", "goals-event.png"]
    blocks = below_aim_blocks(rows)
    if blocks:
        plot_below_aim(plt, blocks, os.path.join(out_dir, "below-aim.png"))
        written.append("below-aim.png")
    return written


def markdown(written, rel_dir):
    """The report's chart section showing the written files from rel_dir (relative to the report)."""
    if not written:
        return ""
    lines = ["## Charts", ""]
    for name in written:
        lines += [f"![{os.path.splitext(name)[0]}]({rel_dir}/{name})", ""]
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    src = ap.add_mutually_exclusive_group(required=True)
    src.add_argument("--json", help="the results of balance.py --json")
    src.add_argument("--report", help="a balance report in Markdown, read from its table")
    ap.add_argument("--out", required=True, help="the folder the PNGs go into")
    opts = ap.parse_args()
    try:
        rows = read_json(opts.json) if opts.json else read_report(opts.report)
    except (OSError, ValueError, KeyError) as e:
        print(f"charts: cannot read {opts.json or opts.report}: {e}", file=sys.stderr)
        return 2
    if not rows:
        print(f"charts: {opts.json or opts.report} holds no results", file=sys.stderr)
        return 2
    for name in write_charts(rows, opts.out):
        print(os.path.join(opts.out, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
