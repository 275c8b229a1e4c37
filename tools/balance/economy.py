"""What a player owns before each stage: the wallet and the upgrades of one who plays every stage once.

The model player plays the normal stages in order and the event levels alongside them (event level n
after normal level EVENT_PACE * n), earns every stage's coin goal (a three-star result pays at least 95 %
of it, a good player usually more), gets the first three-star reward of every stage (1 cash) and signs in once
a day (a day every SIGNIN_PACE stages; the map's milestone panels, a few hundred coins now and then, are left
out). It buys nothing with real money: cash is scarce, so the coins pile up and the cash decides what it
owns. Before each stage it spends as a sensible player does:

- stars on the ingredients of the level's dishes, the cheapest step first (3 x L + 3 stars from level L);
- coins and cash, while something is affordable, in this order: a step of a kitchenware item the level
  cooks on (the lowest level first; a faster tool serves more guests), the telephone's next line, the
  next drink and the next snack that the level allows, the lucky cat;
- the two best drinks and the two best snacks it owns are switched on.

The result is the save keys of that player (see save_keys), so a prepared save holds exactly what the
upgrade screens would have written.
"""
import csv
import io
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
TABLES = os.path.join(ROOT, 'game', 'data', 'tables')

NORMAL_LEVELS = 195
EVENT_LEVELS = 30
EVENT_PACE = 6  # the event list opens early; a player keeps up about one event level per six normal ones
SIGNIN_PACE = 15  # stages a day: the daily sign-in needs five, power allows many more
# Cash and coins of the 29 days of the sign-in calendar (packages counted in; power left out).
SIGNIN_DAYS = [(0, 200), (2, 0), (2, 0), (0, 0), (3, 0), (0, 600), (2, 1000), (3, 0), (10, 0), (3, 0), (3, 0),
               (0, 1000), (4, 0), (4, 0), (4, 0), (4, 0), (0, 1500), (5, 0), (5, 0), (15, 0), (5, 0), (5, 0),
               (0, 1500), (6, 0), (6, 0), (6, 0), (6, 0), (0, 2000), (12, 3500)]
LOCK_FIRST, LOCK_EVERY = 31, 15


def _sections(path):
    out, name, lines = {}, None, []
    with open(path) as f:
        for raw in f:
            line = raw.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            if line.startswith('['):
                if name:
                    out[name] = list(csv.DictReader(io.StringIO('\n'.join(lines))))
                name, lines = line.strip('[]'), []
            else:
                lines.append(line)
    if name:
        out[name] = list(csv.DictReader(io.StringIO('\n'.join(lines))))
    return out


def _ints(text):
    return [int(x) for x in text.split()]


class Tables:
    def __init__(self):
        up = _sections(os.path.join(TABLES, 'upgrades.csv'))
        self.kitchenware = {int(r['item']): dict(event=r['against'] == 'event', needed=_ints(r['needed']),
                                                 cash=_ints(r['cash']), coins=_ints(r['coins']))
                            for r in up['kitchenware']}
        self.facilities = {int(r['item']): dict(start=int(r['start']), needed=_ints(r['needed']),
                                                cash=_ints(r['cash']), coins=_ints(r['coins']))
                           for r in up['facilities']}
        self.drinks = [dict(id=int(r['drink']), value=int(r['value']), needed=int(r['needed']),
                            cash=int(r['cash']), coins=int(r['coins'])) for r in up['drinks']]
        self.snacks = [dict(id=int(r['snack']), value=int(r['value']), grade=int(r['grade']),
                            needed=int(r['needed']), cash=int(r['cash']), coins=int(r['coins']))
                       for r in up['snacks']]
        with open(os.path.join(TABLES, 'dishes.csv')) as f:
            rows = [r for r in f if not r.startswith('#')]
        self.dishes = {int(r['dish']): (5000 + int(r['kitchenware']), _ints(r['ingredients']))
                       for r in csv.DictReader(rows)}


def read_goals(path=os.path.join(TABLES, 'levels.csv')):
    """(family, level, stage) -> dict(coins, hearts, served, dishes)"""
    with open(path) as f:
        rows = [r for r in f if not r.startswith('#')]
    out = {}
    for r in csv.DictReader(rows):
        out[(r['family'], int(r['level']), int(r['stage']))] = dict(
            coins=int(r['coins']), hearts=int(r['hearts']), served=int(r['served']), dishes=_ints(r['dishes']))
    return out


def lock_key(level):
    """The "KKK" value of a player who has opened every lock up to level: the next lock still shut."""
    if level < LOCK_FIRST:
        return LOCK_FIRST
    return LOCK_FIRST + LOCK_EVERY * ((level - LOCK_FIRST) // LOCK_EVERY + 1)


class Player:
    def __init__(self, tables):
        self.t = tables
        self.coins = 0
        self.cash = 0
        self.stars = 0
        self.stars_spent = 0
        self.kitchenware = {i: 1 for i in tables.kitchenware}
        self.facilities = {i: f['start'] for i, f in tables.facilities.items()}
        self.drinks = {tables.drinks[0]['id']}
        self.snacks = {tables.snacks[0]['id']}
        self.food = {}  # ingredient id -> upgrade level
        self.level_max = 1
        self.event_max = 1
        self.stages = 0
        self.signins = 0

    # -- spending
    def _upgrade_food(self, ingredients):
        while True:
            steps = sorted((3 * self.food.get(i, 0) + 3, i) for i in ingredients if self.food.get(i, 0) < 5)
            if not steps or steps[0][0] > self.stars - self.stars_spent:
                return
            cost, i = steps[0]
            self.stars_spent += cost
            self.food[i] = self.food.get(i, 0) + 1

    def _offers(self, tools):
        """What can be bought now, best first: (kind, id, cash, coins)."""
        out = []
        for item in sorted(tools, key=lambda i: (self.kitchenware[i], i)):
            k = self.t.kitchenware[item]
            lv = self.kitchenware[item]
            if lv >= 5:
                continue
            against = self.event_max if k['event'] else self.level_max
            if k['needed'][lv - 1] <= against:
                out.append(('kitchenware', item, k['cash'][lv - 1], k['coins'][lv - 1]))
        facilities = []
        for item in sorted(self.t.facilities):
            f = self.t.facilities[item]
            step = self.facilities[item] - f['start']
            if step < len(f['needed']) and f['needed'][step] <= self.level_max:
                facilities.append(('facility', item, f['cash'][step], f['coins'][step]))
        out += [o for o in facilities if o[1] == 3100]
        for family, owned in (('drink', self.drinks), ('snack', self.snacks)):
            rows = self.t.drinks if family == 'drink' else self.t.snacks
            for r in rows:
                if r['id'] not in owned and r['needed'] <= self.level_max:
                    out.append((family, r['id'], r['cash'], r['coins']))
                    break
        out += [o for o in facilities if o[1] != 3100]
        return out

    def _buy(self, tools):
        while True:
            for kind, item, cash, coins in self._offers(tools):
                if cash <= self.cash and coins <= self.coins:
                    self.cash -= cash
                    self.coins -= coins
                    if kind == 'drink':
                        self.drinks.add(item)
                    elif kind == 'snack':
                        self.snacks.add(item)
                    elif kind == 'kitchenware':
                        self.kitchenware[item] += 1
                    else:
                        self.facilities[item] += 1
                    break
            else:
                return

    def prepare(self, dishes):
        """Spends before a level whose stages order these dishes."""
        ingredients = sorted({i for d in dishes for i in self.t.dishes[d][1]})
        tools = sorted({self.t.dishes[d][0] for d in dishes})
        self._upgrade_food(ingredients)
        self._buy(tools)

    # -- earning
    def finish(self, coins):
        self.coins += coins
        self.cash += 1  # first three-star reward
        self.stars += 3
        self.stages += 1
        if self.stages % SIGNIN_PACE == 0:
            cash, coins = SIGNIN_DAYS[self.signins % len(SIGNIN_DAYS)]
            self.signins += 1
            self.cash += cash
            self.coins += coins

    def in_use(self, owned, rows):
        best = sorted((r for r in rows if r['id'] in owned), key=lambda r: (-r['value'], -r['id']))[:2]
        return {r['id'] for r in best}

    def save_keys(self):
        keys = {'DDD': self.coins, 'EEE': self.cash, 'HHH': self.stars_spent, 'AAA': self.level_max,
                'AAA_WSJ': self.event_max, 'KKK': lock_key(self.level_max)}
        for item, lv in self.kitchenware.items():
            keys[f'OOO_{item}'] = lv
        for item, lv in self.facilities.items():
            if lv > 0:
                keys[f'OOO_{item}'] = lv
        for family, owned, rows in (('drink', self.drinks, self.t.drinks), ('snack', self.snacks, self.t.snacks)):
            on = self.in_use(owned, rows)
            for r in rows:
                if r['id'] in owned:
                    keys[f'OOO_{r["id"]}'] = 2
                    keys[f'OAA_{r["id"]}'] = 1 if r['id'] in on else 0
        for i, lv in self.food.items():
            keys[f'NNN_{i}'] = lv
        return {k: str(v) for k, v in keys.items()}


def play_order():
    """(family, level) in the order the model player takes them."""
    order = []
    for level in range(1, NORMAL_LEVELS + 1):
        order.append(('normal', level))
        if level % EVENT_PACE == 0 and level // EVENT_PACE <= EVENT_LEVELS:
            order.append(('event', level // EVENT_PACE))
    return order


def owned_before(goals, earnings=None):
    """(family, level, stage) -> save keys of the model player about to play that stage.
    earnings: optional (family, level, stage) -> coins measured for the good player; the goal otherwise."""
    t = Tables()
    p = Player(t)
    out = {}
    for family, level in play_order():
        if family == 'normal':
            p.level_max = level
        else:
            p.event_max = level
        dishes = {d for s in (1, 2, 3) for d in goals[(family, level, s)]['dishes']}
        for stage in (1, 2, 3):
            p.prepare(dishes)
            out[(family, level, stage)] = p.save_keys()
            earned = (earnings or {}).get((family, level, stage))
            p.finish(goals[(family, level, stage)]['coins'] if earned is None else earned)
    return out
