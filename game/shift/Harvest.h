#pragma once
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include <functional>

// The coins a served guest leaves on the counter at its seat. The pile drops and bounces and only
// then can be collected; collecting flies five coins to the top bar's coin icon and pays the shift
// when the first one lands. The node sits at the origin of the kitchen layer.
class Harvest : public tk::Node {
public:
    static tk::RefPtr<Harvest> create(float pileX, int hearts, int coins, int catBonus, int tip, int seat,
                                      tk::ccMenuCallback callback);
    bool initSkin(float pileX, int hearts, int coins, int catBonus, int tip, int seat,
                  tk::ccMenuCallback callback);

    // The flight of the five coins; the first to land pays pileCoins + catBonus + tip into the shift.
    void moveAction();
    // The tap on a collectable pile: effect, sound, the flight, the rising payment and tip labels, and
    // `guestWait` (less a second early in the game) later `onSeatFree`. False, doing nothing, while the
    // pile still drops or once collected.
    bool collect(std::function<void(Harvest*)> onSeatFree);

    // A number that shows, waits 0.5 s, then rises a fifth of the screen while fading out, and goes.
    static void riseLabel(const std::string& font, const std::string& text, tk::Node* parent, tk::Vec2 at,
                          int z, float delay);

    int pileHearts = 0;
    int pileCoins = 0;
    int catBonus = 0;
    int tip = 0;
    int pileSeat = 0;
    float pileX = 0;
    bool collectable = false;
    bool collected = false;
    bool paid = false;
    int bounceCount = 1;
    tk::Menu* button = nullptr;
    tk::Sprite* marker = nullptr;

    // The top bar's coin icon, where the coins fly (set by the shift).
    static tk::Node* coinRegister;

    static constexpr int kArmatureTag = 501, kArmatureZ = 6;
    static constexpr int kCoinCount = 5;
    static constexpr float kPileY = 737;

    // The pile's point in the kitchen layer.
    tk::Vec2 pilePoint() const;
};
