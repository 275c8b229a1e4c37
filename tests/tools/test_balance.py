"""The balance tool's model player, prepared saves and goal fitting."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'balance'))
import balance  # noqa: E402
import economy  # noqa: E402
import fit_goals  # noqa: E402


class LockKey(unittest.TestCase):
    def test_the_next_shut_lock(self):
        for level, want in ((1, 31), (30, 31), (31, 46), (45, 46), (46, 61), (180, 181), (195, 196)):
            self.assertEqual(economy.lock_key(level), want, level)


class ModelPlayer(unittest.TestCase):
    def setUp(self):
        self.t = economy.Tables()
        self.p = economy.Player(self.t)

    def test_a_new_player_owns_the_first_drink_and_snack_in_use(self):
        keys = self.p.save_keys()
        self.assertEqual((keys['OOO_2001'], keys['OAA_2001']), ('2', '1'))
        self.assertEqual((keys['OOO_2501'], keys['OAA_2501']), ('2', '1'))
        self.assertEqual(keys['OOO_5001'], '1')
        self.assertNotIn('OOO_3200', keys, 'the lucky cat is not bought')
        self.assertEqual(keys['KKK'], '31')

    def test_stars_go_to_the_cheapest_ingredient_step_first(self):
        self.p.stars = 9
        self.p.prepare([1])  # dish 1: ingredients 101 and 102
        # 3 stars for 101 to level 1, 3 for 102, then 6 would be needed: 3 stars stay
        self.assertEqual(self.p.food, {101: 1, 102: 1})
        self.assertEqual(self.p.stars_spent, 6)

    def test_kitchenware_waits_for_its_level_and_comes_before_drinks(self):
        self.p.coins, self.p.cash = 10 ** 6, 30
        self.p.level_max = 9
        self.p.prepare([1])
        self.assertEqual(self.p.kitchenware[5001], 1, 'the first step needs level 10')
        self.p.level_max = 17
        self.p.prepare([1])
        self.assertEqual(self.p.kitchenware[5001], 2)
        self.assertEqual(self.p.cash, 0, '20 cash for the pan, 10 for the drink of level 17')
        self.assertIn(2002, self.p.drinks)

    def test_the_two_best_drinks_are_on_sale(self):
        self.p.drinks |= {2002, 2003}
        keys = self.p.save_keys()
        self.assertEqual([keys[f'OAA_{d}'] for d in (2001, 2002, 2003)], ['0', '1', '1'])


class StageSaves(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.owned = economy.owned_before(economy.read_goals())

    def test_an_event_stage_follows_the_normal_levels_played_before_it(self):
        v = balance.stage_save_values('event', 2, 1, self.owned)
        self.assertEqual(v['CCC_WSJ'], '4')
        self.assertEqual(v['AAA_WSJ'], '2')
        self.assertEqual(v['CCC'], '37', 'twelve normal levels before the second event level')
        self.assertEqual(v['LLL_WSJ_1_3'], '3')
        self.assertEqual(v['LLL_12_3'], '3')
        self.assertNotIn('LLL_13_1', v)
        self.assertNotIn('LLL_WSJ_2_1', v)

    def test_a_normal_stage_behind_a_lock(self):
        v = balance.stage_save_values('normal', 31, 2, self.owned)
        self.assertEqual((v['AAA'], v['CCC'], v['KKK']), ('31', '92', '46'))
        self.assertEqual(v['LLL_31_1'], '3')
        self.assertNotIn('LLL_31_2', v)

    def test_saved_values_round_trip(self):
        for text in ('0', '15', '1261220', 'OOO'):
            self.assertEqual(balance.decode_value(balance.encode_value(text)), text)


class Progress(unittest.TestCase):
    def test_time_left_follows_the_rate_so_far(self):
        cases = ((1, 4, 10.0, '1 of 4', 'about 30 s left'),
                 (3, 4, 30.0, '3 of 4', 'about 10 s left'),
                 (4, 4, 41.0, '4 of 4', 'about 0 s left'))
        for done, planned, elapsed, count, left in cases:
            line = balance.progress_line(done, planned, elapsed)
            self.assertIn(count, line)
            self.assertIn(left, line)


class GoalFit(unittest.TestCase):
    @staticmethod
    def row(level, stage, skill, coins, hearts=40, served=10):
        return dict(family='event', level=level, stage=stage, skill=skill, coins=coins, hearts=hearts,
                    served=served, error='')

    def results(self, good, avg):
        rows = []
        for level in range(1, 31):
            for stage in (1, 2, 3):
                rows.append(self.row(level, stage, 'good', good(level)))
                rows.append(self.row(level, stage, 'average', avg(level), hearts=30, served=8))
        return rows

    def test_the_good_player_bounds_the_coins_and_the_average_one_the_rest(self):
        anchors = fit_goals.fit(self.results(lambda lv: 1000 + 10 * lv, lambda lv: 600 + 6 * lv))
        by = {a[1]: a for a in anchors}
        # anchor 15 takes levels 12..18: the good player's lowest is 1120
        self.assertEqual(by[15][2], int(0.97 * 1120))
        self.assertEqual(by[15][4], int(0.95 * 30))
        self.assertEqual(by[15][6], int(0.95 * 8))

    def test_a_weak_average_player_lowers_the_coin_goal(self):
        anchors = fit_goals.fit(self.results(lambda lv: 1000, lambda lv: 300))
        self.assertTrue(all(a[2] == int(300 / 0.44) for a in anchors))

    def test_no_goal_falls_from_one_anchor_to_the_next(self):
        anchors = fit_goals.fit(self.results(lambda lv: 2000 - 30 * lv, lambda lv: 2000))
        coins = [a[2] for a in anchors]
        self.assertEqual(coins, sorted(coins))


if __name__ == '__main__':
    unittest.main()
