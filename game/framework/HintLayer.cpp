/*
 * Shows a hint popup whose pictures and buttons depend on its type, the language and the player's
 * level. showOnce puts it on the running scene, init builds the content above the screen and
 * slides it in, and inCallback then dims the background and pops the buttons. Taps all reach
 * menuCallback, which tells them apart by tag and either removes the hint at once or lets
 * outAction slide it away. The roulette is opened through the openRoulette function, which has to
 * be set beforehand for a spin to be bought.
 */
#include "framework/HintLayer.h"

#include "data/AchievementData.h"
#include "data/GameData.h"
#include "engine/action/Actions.h"
#include "engine/base/Concat.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/HintRules.h"
#include "framework/ImageControl.h"
#include "framework/PlatfromBridge.h"
#include "framework/ScreenTags.h"
#include "framework/SoundData.h"
#include "framework/StoreLayer.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"

std::function<bool(tk::Node*)> HintLayer::openRoulette;

tk::RefPtr<HintLayer> HintLayer::createHint(int type) {
    return tk::makeRef<HintLayer>(type);
}

// Returns false when there is no running scene, when a child with the hint's tag is already there,
// or when creation fails, so a caller can tell whether a hint was added.
bool HintLayer::showOnce(int type) {
    auto* scene = tk::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByTag(kTag)) return false;
    auto hint = createHint(type);
    if (!hint) return false;
    scene->addChild(hint, kZ, kTag);
    return true;
}

bool HintLayer::init(int type) {
    // The range is tested first, so an unknown type fails before the base popup is set up.
    if (type < HINT_FREE_SPIN || type > HINT_NEW_VERSION || !PopupLayer::init()) return false;
    type_ = type;
    ImageControl::initImageResourse(38);
    ImageControl::initImageResourse(35);

    auto content = tk::Layer::create();
    content_ = content;
    addChild(content, 2);
    Utils* u = Utils::getInstance();
    const int lang = GameData::getInstance()->language;
    const std::string tl = tk::concat(std::to_string(type), "_", std::to_string(lang));
    u->addSpriteFrame("hint_bg.png", Utils::setAbsolutePos(320, 700), content_, 0);
    u->addSpriteFrame("hint_bt_" + tl + ".png", Utils::setAbsolutePos(320, 980), content_, 1);
    u->addSpriteFrame("hint_sm_" + tl + ".png", Utils::setAbsolutePos(320, 886), content_, 1);
    u->addSpriteFrame("hint_logo_" + std::to_string(type) + ".png", Utils::setAbsolutePos(320, 525), content_,
                      1);
    auto cb = [this](tk::Ref* s) { menuCallback(s); };
    auto close =
        u->addMenuFrame("public_ui_close.png", "", "", cb, 0, Utils::setAbsolutePos(560, 955), content_, 3);
    menus_.push_back(close);

    for (const HintRules::HintButton& b :
         HintRules::hintButtons(type, GameData::getInstance()->levelMax, lang)) {
        auto menu = u->addMenuFrame(b.image, "", "", cb, b.tag, Utils::setAbsolutePos(b.x, b.y), content_, 3);
        menus_.push_back(menu);
        auto* item = dynamic_cast<tk::MenuItemSprite*>(menu->getChildByTag(b.tag));
        if (!item) continue;
        // Labels go on both the normal and the selected image, because a menu item shows one of
        // them at a time and the text would vanish while pressed.
        for (tk::Node* state : {item->getNormalImage(), item->getSelectedImage()}) {
            if (!state) continue;
            const tk::Size size = state->getContentSize();
            // A negative x centres the label: on an image 200 wide it lands at 100.
            for (const auto& [image, x] : b.labels)
                u->addSpriteFrame(image, {x < 0 ? size.width / 2 : x, size.height / 2}, state, 1);
            if (b.priceLabel) {
                auto price = u->addBMFont("bmFont/hint_xyzp_num1.fnt", std::to_string(kSpinPrice), state, 1,
                                          tk::TextHAlignment::LEFT, {100, 41});
                price->setAnchorPoint({0, 0.5f});
            }
        }
    }

    // Slide in from one screen height above.
    const float h = tk::Director::getInstance()->getVisibleSize().height;
    // The content is placed out of sight before the slide starts, and inCallback runs only once it
    // has arrived.
    content_->setPosition(0, h);
    ActionUtil::getInstance()->layerAction(content_, {0, 0}, [this] { inCallback(); });
    return true;
}

void HintLayer::inCallback() {
    addDimming();
    // bubbleAction sets the opacity to 0 first, so the buttons disappear at this moment and pop
    // back in over the dimmed background.
    for (tk::Menu* m : menus_) ActionUtil::getInstance()->bubbleAction(m);
}

void HintLayer::outAction() {
    // Only the first call gets past this check, so repeated taps cannot start a second slide or
    // close the hint twice.
    if (!beginLeaving()) return;
    for (tk::Menu* m : menus_) m->setEnabled(false);
    slideOut(content_, Bar::Stays, [this] { close(); });
}

void HintLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    // Taps that arrive while the hint is sliding out are dropped here, before any sound or
    // purchase.
    if (!item || isLeaving()) return;
    const int tag = item->getTag();
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    GameData* gd = GameData::getInstance();
    // Whatever a button leads to, the popup the hint came from (the preview) must not stay behind it.
    if (tag != 0) TopInformation::RemoveBeforeLayer();
    switch (tag) {
    case 0:
        outAction();
        break;
    case 1:
        PlatfromBridge::getInstance()->showVideoAd();
        gd->returnLayer = ScreenTags::kMap;
        // Removal may release the last reference to this hint, so it comes last and no member is
        // used after it.
        removeFromParent();
        break;
    case 2:
    case 3:
        // The store opens on the map only; in the shift the hint just closes.
        if (StoreLayer::openOnMap(tag == 2 ? 0 : 2))
            removeFromParent();
        else
            outAction();
        break;
    case 4:
    case 5:
        PlatfromBridge::getInstance()->openUrl(0);
        outAction();
        break;
    case 100: {
        tk::Node* scene = tk::Director::getInstance()->getRunningScene();
        // Too few coins, no roulette function or no scene only plays the refusal sound, and the
        // hint stays open for another choice.
        if (gd->money < price || !openRoulette || !scene) {
            SoundData::getInstance()->playSound("mp3/sound_djwx.mp3");
            return;
        }
        // The roulette must be up before the coins go, so a spin is never paid for nothing (nor for
        // a wheel already turning).
        if (scene->getChildByTag(ScreenTags::kRoulette) || !openRoulette(scene)) {
            SoundData::getInstance()->playSound("mp3/sound_djwx.mp3");
            return;
        }
        // Reached only after openRoulette returned true, and the balance was compared with the
        // price above, so the subtraction cannot go below zero.
        gd->money -= price;
        AchievementData::getInstance()->achievementCount(5, int(price));
        outAction();
        break;
    }
    default:
        break;
    }
}
