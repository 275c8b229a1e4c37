#pragma once
#include "engine/base/Types.h"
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
        bool selected = false; // drinks and snacks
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

    static AutoplayShiftSight read(const AutoplayView& view);
    bool idle() const { return guests.empty() && piles.empty() && passDish == 0 && tray.empty() && !cooking; }
};
