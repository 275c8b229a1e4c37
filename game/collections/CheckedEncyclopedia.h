#pragma once
#include "data/BkModel.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <vector>

namespace tk {
class Menu;
}

// The card of one encyclopedia entry: picture, name, stars, bonus and text. Showing it collects the
// entry ("APP_%d") the first time. The encyclopedia opens it from its lists; the shift shows it as the
// start bonus and plays its exit itself.
class CheckedEncyclopedia : public PopupLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kShiftLayerTag = ScreenTags::kShiftLayer;

    static tk::RefPtr<CheckedEncyclopedia> create(const BkModel& model) {
        auto card = tk::makeRef<CheckedEncyclopedia>();
        if (card && !card->initSkin(model)) return nullptr;
        return card;
    }
    bool initSkin(const BkModel& model);
    void onEnter() override;

    void inAction() override;
    void inCallback() override;
    void outAction() override;
    void outCallback() override;
    void menuCallback(tk::Ref* sender);

    // Marks the entry with this id collected in GameData's groups and the save; false when it already
    // was (or is unknown). Reports the collected count (achievement 16) when it changes.
    static bool collect(int id);
    static int collectedCount();

    const BkModel& model() const { return model_; }
    tk::Layer* content() const { return content_; }

private:
    BkModel model_;
    tk::Layer* content_ = nullptr;
    tk::Menu* closeMenu_ = nullptr;
    std::vector<tk::Sprite*> stars_;
    bool entered_ = false;
};
