/*
 * Fills two layers with menu buttons from fixed tables, slides them in, and opens the screen that
 * belongs to a pressed button. init() asks shown() which entries the player's levelMax allows, and
 * menuCallback() maps the pressed item's tag through screenTag() to a screen made by
 * ScreenRegistry. The new screen is added to this panel's parent, so the panel has to be attached
 * before a press can open anything. outAction() sets leaving_, which shuts off further presses,
 * and reverses the slide.
 */
#include "map/LevelAddButton.h"

#include "data/GameData.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/NumberFormat.h"
#include "framework/ScreenRegistry.h"
#include "framework/ScreenTags.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"

namespace {

struct Entry {
    int tag;
    const char* image;
    const char* text;
};
constexpr Entry kColumn[] = {{LevelAddButton::kFoodUpgrade, "level_scsj.png", "level_scsj_tw_%d.png"},
                             {LevelAddButton::kKitchenUpgrade, "level_cfsj.png", "level_cfsj_tw_%d.png"},
                             {LevelAddButton::kFoodMenu, "level_cp.png", "level_cp_tw_%d.png"}};
// Indexed together with kColumn, so both arrays need the same length and order. A hidden entry
// leaves its place empty instead of moving the others.
constexpr float kColumnY[] = {410, 295, 180};
constexpr Entry kRow[] = {{LevelAddButton::kAchievements, "level_cj.png", "level_cj_tw_%d.png"},
                          {LevelAddButton::kEncyclopedia, "level_bk.png", "level_bk_tw_%d.png"},
                          {LevelAddButton::kCapsules, "level_nd.png", "level_nd_tw_%d.png"}};
// The column stands above the toggle; the row starts right of it, packed in tag order.
constexpr float kColumnX = 60, kRowX = 170, kRowStep = 110, kRowY = 71;

std::string localized(const char* pattern) {
    return formatNumber(pattern, GameData::getInstance()->language);
}

} // namespace

int LevelAddButton::screenTag(int button) {
    switch (button) {
    case kFoodUpgrade:
        return ScreenTags::kFoodUpgrade;
    case kKitchenUpgrade:
        return ScreenTags::kKitchenUpgrade;
    case kFoodMenu:
        return ScreenTags::kFoodMenu;
    case kAchievements:
        return ScreenTags::kAchievements;
    case kEncyclopedia:
        return ScreenTags::kEncyclopedia;
    case kCapsules:
        return ScreenTags::kCapsuleBook;
    default:
        return 0;
    }
}

// The limits are exclusive: food upgrade appears from levelMax 6, the encyclopedia from 10 and the
// capsules from 15. Other buttons are offered at once.
bool LevelAddButton::shown(int button, int levelMax) {
    switch (button) {
    case kFoodUpgrade:
        return levelMax > 5;
    case kEncyclopedia:
        return levelMax > 9;
    case kCapsules:
        return levelMax > 14;
    default:
        return true;
    }
}

bool LevelAddButton::init() {
    if (!Layer::init()) return false;
    auto* u = Utils::getInstance();
    // Read once, so a panel already built does not gain buttons when levelMax rises.
    int levelMax = GameData::getInstance()->levelMax;
    auto callback = [this](tk::Ref* s) { menuCallback(s); };
    auto column = tk::Layer::create();
    column_ = column;
    addChild(column, 1);
    auto row = tk::Layer::create();
    row_ = row;
    addChild(row, 1);
    for (size_t i = 0; i < std::size(kColumn); ++i)
        if (shown(kColumn[i].tag, levelMax))
            u->addMenuFrame(kColumn[i].image, "", localized(kColumn[i].text), callback, kColumn[i].tag,
                            Utils::setAbsoluteLeftPos(kColumnX, kColumnY[i]), column_, 1);
    // x advances only for a button that is shown. At levelMax 12 achievements stand at 170 and the
    // encyclopedia at 280, and the capsules are skipped.
    float x = kRowX;
    for (const Entry& e : kRow) {
        if (!shown(e.tag, levelMax)) continue;
        u->addMenuFrame(e.image, "", localized(e.text), callback, e.tag, Utils::setAbsoluteLeftPos(x, kRowY),
                        row_, 1);
        x += kRowStep;
    }
    auto size = tk::Director::getInstance()->getVisibleSize();
    // Both layers start one visible height or width off their place, so the actions below bring
    // them to the origin.
    column_->setPosition(0, -size.height);
    row_->setPosition(-size.width, 0);
    ActionUtil::getInstance()->layerAction(column_, {0, 0});
    ActionUtil::getInstance()->layerAction(row_, {0, 0});
    return true;
}

void LevelAddButton::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item || leaving_) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    // The sender is the item inside a menu; the particle goes beside that menu, two z steps above
    // it.
    if (tk::Node* menu = item->getParent())
        Utils::getInstance()->addParticle("lz/particle_dianjishicai3.plist", menu->getPosition(),
                                          menu->getParent(), menu->getLocalZOrder() + 2);
    int tag = screenTag(item->getTag());
    tk::Node* map = getParent();
    // A tag for which the registry makes no screen adds nothing.
    if (!map) return;
    // The food menu and the capsule collection open on their first page.
    if (auto screen = ScreenRegistry::make(tag, 0)) map->addChild(screen, kScreenZ, tag);
}

void LevelAddButton::outAction() {
    if (leaving_) return;
    leaving_ = true;
    auto size = tk::Director::getInstance()->getVisibleSize();
    ActionUtil::getInstance()->layerAction(row_, {-size.width, 0});
    ActionUtil::getInstance()->layerAction(column_, {0, -size.height}, [this] {
        // Removal may drop the last outside reference; keep holds the panel alive until this
        // callback has finished.
        tk::RefPtr<tk::Node> keep(this);
        removeFromParent();
    });
}
