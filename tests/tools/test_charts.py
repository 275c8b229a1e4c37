"""The balance charts: reading results, counting stages below their aim, and the PNGs drawn."""
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'balance'))
import charts  # noqa: E402


def row(family, level, stage, skill, coins, goal, stars, hearts=30, hgoal=0, served=9, sgoal=0):
    return {"family": family, "level": level, "stage": stage, "skill": skill, "coins": coins, "coinGoal": goal,
            "stars": stars, "hearts": hearts, "heartsGoal": hgoal, "served": served, "servedGoal": sgoal,
            "lost": 0}


# A small run: level 1 fine for both, level 16-2 misses its heart goal for the average player, level 17-1
# gives the good player two stars only, and an event stage.
RESULTS = [
    row("normal", 1, 1, "good", 220, 100, 3), row("normal", 1, 1, "average", 120, 100, 2),
    row("normal", 1, 2, "good", 400, 300, 3, hearts=60, hgoal=29),
    row("normal", 16, 2, "good", 700, 600, 3, hearts=60, hgoal=20),
    row("normal", 16, 2, "average", 500, 600, 2, hearts=18, hgoal=20),
    row("normal", 17, 1, "good", 480, 600, 2),
    row("normal", 17, 3, "average", 300, 600, 1, served=9, sgoal=6),
    row("event", 1, 1, "good", 300, 200, 3),
]

REPORT = """# Balance report

| stage | skill | coins / goal | share | stars | hearts / goal | served / goal | lost | note |
|---|---|---|---|---|---|---|---|---|
| 1-1 | average | 212 / 100 | 212 % | 3 | 32 / 0 | 7 / 0 | 0 |  |
| 10-2 | average | 501 / 620 | 81 % | 2 | 41 / 50 | 10 / 0 | 0 | below aim |
| 12-3 | good | | | | | | | timed out after 600 s |
| E30-1 | good | 1056 / 1603 | 66 % | 1 | 55 / 0 | 12 / 0 | 1 | below aim |
"""


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


class ReadingResults(unittest.TestCase):
    def test_the_report_table_gives_every_stage_with_a_result(self):
        with tempfile.NamedTemporaryFile("w", suffix=".md", delete=False) as f:
            f.write(REPORT)
        try:
            rows = charts.read_report(f.name)
        finally:
            os.remove(f.name)
        self.assertEqual([(r["family"], r["level"], r["stage"], r["skill"]) for r in rows],
                         [("normal", 1, 1, "average"), ("normal", 10, 2, "average"), ("event", 30, 1, "good")])
        self.assertEqual((rows[1]["coins"], rows[1]["coinGoal"], rows[1]["hearts"], rows[1]["heartsGoal"]),
                         (501, 620, 41, 50))
        self.assertEqual(rows[2]["lost"], 1)

    def test_stages_below_their_aim_are_counted_per_block_of_fifteen_levels(self):
        blocks = charts.below_aim_blocks(RESULTS)
        # 16-2 average (hearts short) and 17-1 good (two stars) fall in 16-30; event stages are not counted
        self.assertEqual(blocks["good"], [0, 1])
        self.assertEqual(blocks["average"], [0, 1])


class Drawing(unittest.TestCase):
    def test_every_chart_is_a_png_and_the_report_section_shows_them(self):
        with tempfile.TemporaryDirectory() as out:
            written = charts.write_charts(RESULTS, out)
            self.assertEqual(written, ["coins-normal-1.png", "goals-normal.png", "coins-event.png",
                                       "goals-event.png", "below-aim.png"])
            for name in written:
                size = png_size(os.path.join(out, name))
                self.assertIsNotNone(size, name)
                self.assertGreater(min(size), 200, name)
            section = charts.markdown(written, "balance-charts")
        self.assertTrue(section.startswith("## Charts\n"))
        for name in written:
            self.assertIn(f"(balance-charts/{name})", section)

    def test_levels_beyond_a_page_go_onto_further_pages(self):
        rows = [row("normal", level, 1, "good", 100, 100, 3) for level in range(1, 140)]
        with tempfile.TemporaryDirectory() as out:
            written = charts.write_charts(rows, out)
        self.assertEqual([n for n in written if n.startswith("coins-normal")],
                         ["coins-normal-1.png", "coins-normal-2.png", "coins-normal-3.png"])


if __name__ == "__main__":
    unittest.main()
