#pragma once
#include "engine/base/Types.h"
#include <optional>
#include <vector>

class AutoplayView;

// What a player reads off the shift screen at one moment: the guests' order boxes, the stations with
// their stock, the tray, the kitchenware, the pass, the coin piles and the bin, each with where to tap.
struct AutoplayShiftSight {
    struct Guest {
        int seat = 0;
        tk::Vec2 tap;
        int dish = 0;   // the ordered dish id, 0 when the box shows none
        int second = 0; // drink or snack id, 0 for none
        bool mainDone = false, secondDone = false;
        int hearts = 5;
    };
    struct Station {
        int id = 0;
        tk::Vec2 tap;
        int stock = 0;
        bool enabled = true;
        bool selected = false;   // drinks and snacks
        bool restocking = false; // a phone delivery is on its way (its bar runs)
    };
    struct Phone {
        bool shown = false; // the telephone button is up and takes taps
        tk::Vec2 tap;
        int lines = 0; // the telephone's level, which is also its number of lines
    };
    struct Kitchenware {
        int id = 0;
        tk::Vec2 tap;
    };

    std::vector<Guest> guests; // only guests whose order box is up
    std::vector<Station> ingredients, drinks, snacks;
    std::vector<Kitchenware> kitchenware;
    std::vector<int> tray; // ingredient ids in the tray, in slot order
    int passDish = 0;      // dish id on the pass, 10000 for a failed one, 0 when empty
    bool cooking = false;  // the cooking clock is up
    bool binShown = false;
    tk::Vec2 bin;
    std::vector<tk::Vec2> piles; // coin piles to collect
    bool tutorial = false;       // a tutorial step is showing
    int secondsLeft = -1;        // the clock, -1 when unreadable
    int coins = -1;              // the shift's earnings on the top bar, -1 when unreadable
    Phone phone;

    // Deliveries on their way, each holding one line of the telephone.
    int busyLines() const;

    static AutoplayShiftSight read(const AutoplayView& view);
    bool idle() const { return guests.empty() && piles.empty() && passDish == 0 && tray.empty() && !cooking; }
};

// The phone order screen as a player reads it: a cell per station with its restock price and whether
// it is ticked, the line counter "used/max" and the three buttons.
struct AutoplayPhoneSight {
    struct Cell {
        int id = 0; // the station's ingredient, drink or snack id
        tk::Vec2 tap;
        bool marked = false; // its tick is showing
        bool empty = false;  // the station has run out
        int price = -1;      // restock price, -1 when unreadable
    };
    bool shown = false; // a PhoneLayer is up
    std::vector<Cell> cells;
    int linesUsed = -1, linesMax = -1; // from the "%d/%d" counter, -1 when unreadable
    std::optional<tk::Vec2> close, normal, express;
    int coins = -1; // the shift's earnings, read off the top bar under the screen

    static AutoplayPhoneSight read(const AutoplayView& view);
    const Cell* cell(int id) const;
};

// The shift's earnings shown beside the coin icon of the top bar, or -1.
int readShiftCoins(const AutoplayView& view);
