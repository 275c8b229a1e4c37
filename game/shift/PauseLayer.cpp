/*
 * Holds the game while the pause menu is open and credits the power time that passes meanwhile.
 * When the panel has slid in, inCallback stops the director and the sound and starts the count at
 * openedAt. Replay, quit and close each call leave to shut the buttons, resume the director and
 * settle the time through updatePower. arrived_ and left_ record how far the menu has come, so a
 * late slide call-back or a second tap changes nothing.
 */
#include "shift/PauseLayer.h"

#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Menu.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "map/LevelScene.h"
#include "shift/GameScene.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kSheet = 22;
constexpr const char* kClick = "mp3/sound_djyx.mp3";
constexpr const char* kShiftMusic = "mp3/music_bg_game.mp3";

uint32_t nowStamp() {
    return powerStamp(tk::Clock::getInstance().nowSeconds());
}

} // namespace

// Turns the time stood still into power points. If a point took 300 s and the timer reached 650,
// that makes 2 blocks with 50 s kept; power 4 of 5 rises to 5 and the other block lapses. The
// result counts blocks passed, not points added, so it can be above 0 with power already full.
uint32_t creditStillTime(PowerState& s, uint32_t openedAt, uint32_t now) {
    s.powerTimer = creditAbsence(s.powerTimer, openedAt, now);
    uint32_t blocks = s.powerTimer / kPowerPointSeconds;
    s.powerTimer -= blocks * kPowerPointSeconds;
    if (s.power < s.powerMax) {
        // Worked out in 64 bits so that neither the difference nor the minimum can overflow. Power
        // already above the maximum skips this and is left as it is.
        int64_t room = int64_t(s.powerMax) - s.power;
        s.power += static_cast<int32_t>(std::min<int64_t>(room, blocks));
    }
    return blocks;
}

bool PauseLayer::init() {
    if (!PopupLayer::init()) return false;
    ImageControl::initImageResourse(kSheet);
    openedAt = nowStamp();

    auto* u = Utils::getInstance();
    auto* gd = GameData::getInstance();
    auto* sound = SoundData::getInstance();
    auto layer = tk::Layer::create();
    content_ = layer;
    addChild(layer, 1);
    u->addSpriteFrame("pause_bg.png", Utils::setAbsolutePos(320, 728), content_, 0);
    u->addSpriteFrame(formatNumber("pause_pause_%d.png", gd->language), Utils::setAbsolutePos(320, 992),
                      content_, 1);

    auto callback = [this](tk::Ref* s) { menuCallback(s); };
    // State 0 is on (the plain button with the switch's icon), state 1 off (the grey one, struck out).
    auto music = u->addToggleFrame("pause_menu_01.png", "pause_menu_00.png", "pause_yy_ui_0.png",
                                   "pause_yy_ui_1.png", callback, kMusicTag, Utils::setAbsolutePos(320, 865),
                                   content_, sound->musicOn ? 0 : 1, 2);
    musicToggle = music->getChildByTag<tk::MenuItemToggle>(kMusicTag);
    auto effects = u->addToggleFrame("pause_menu_01.png", "pause_menu_00.png", "pause_yx_ui_0.png",
                                     "pause_yx_ui_1.png", callback, kSoundTag,
                                     Utils::setAbsolutePos(320, 760), content_, sound->soundOn ? 0 : 1, 2);
    soundToggle = effects->getChildByTag<tk::MenuItemToggle>(kSoundTag);
    auto replayMenu = u->addMenuFrame("pause_menu_01.png", "", "pause_ui_reset.png", callback, kReplayTag,
                                      Utils::setAbsolutePos(320, 655), content_, 2);
    auto quitMenu = u->addMenuFrame("pause_menu_02.png", "", formatNumber("pause_quit_%d.png", gd->language),
                                    callback, kQuitTag, Utils::setAbsolutePos(320, 550), content_, 2);
    auto closeMenu = u->addMenuFrame("public_ui_close.png", "", "", callback, kCloseTag,
                                     Utils::setAbsolutePos(566, 985), content_, 2);
    // Each menu shares its tag with the item inside it. The items are collected so that leave can
    // disable them all.
    for (const auto& menu : {music, effects, replayMenu, quitMenu, closeMenu})
        if (auto* item = menu->getChildByTag(menu->getTag())) buttons_.push_back(item);
    return true;
}

void PauseLayer::onEnter() {
    Layer::onEnter();
    if (entered_) return;
    entered_ = true;
    slideIn(content_, Bar::Stays, [this] { inCallback(); });
}

void PauseLayer::inCallback() {
    // An exit can be tapped during the slide; pausing the director after that would freeze a game
    // with no menu left to release it.
    if (left_ || arrived_) return;
    arrived_ = true;
    addDimming();
    // Comes after the slide because a paused director would stop the panel half-way.
    tk::Director::getInstance()->pause();
    SoundData::getInstance()->pauseMusic();
    SoundData::getInstance()->pauseSound();
    // The power clock counted the slide itself; from here on it stands still and the menu counts.
    openedAt = nowStamp();
}

void PauseLayer::menuCallback(tk::Ref* sender) {
    auto* node = dynamic_cast<tk::Node*>(sender);
    if (!node || left_) return;
    auto* toggle = dynamic_cast<tk::MenuItemToggle*>(node);
    switch (node->getTag()) {
    case kMusicTag:
        // The toggle has already moved on, so index 1 means the player has just switched off.
        if (toggle) switchMusic(toggle->getSelectedIndex() == 1);
        return;
    case kSoundTag:
        if (toggle) switchSound(toggle->getSelectedIndex() == 1);
        return;
    case kReplayTag:
        replay();
        return;
    case kQuitTag:
        quit();
        return;
    case kCloseTag:
        close();
        return;
    default:
        return;
    }
}

void PauseLayer::switchMusic(bool off) {
    auto* sound = SoundData::getInstance();
    sound->stopAllSound();
    sound->playSound(kClick);
    if (off) {
        sound->pauseMusic();
        sound->musicOn = false;
        // The saved key records "off", so "1" is silence and "0" is music, the reverse of musicOn.
        ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kMusicOff, "1", false);
        return;
    }
    sound->musicOn = true;
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kMusicOff, "0", false);
    auto& audio = tk::AudioEngine::getInstance();
    // Music still counted as playing is resumed where it was; otherwise the shift's track is
    // started.
    if (audio.isBackgroundMusicPlaying())
        audio.resumeBackgroundMusic();
    else
        sound->playMusic(kShiftMusic);
}

void PauseLayer::switchSound(bool off) {
    auto* sound = SoundData::getInstance();
    sound->playSound(kClick);
    sound->soundOn = !off;
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kSoundOff, off ? "1" : "0", false);
}

// The time in the menu is credited before the price is checked, so a point earned while paused can
// pay for the replay. With too little power nothing is taken and the player goes to the level
// scene.
void PauseLayer::replay() {
    auto* sound = SoundData::getInstance();
    sound->stopAllSound();
    sound->playSound(kClick);
    leave();
    updatePower();
    auto* director = tk::Director::getInstance();
    auto* gd = GameData::getInstance();
    if (gd->power < kReplayPower) {
        director->resume();
        director->replaceScene(LevelScene::createScene());
        return;
    }
    gd->power -= kReplayPower;
    // updatePower saves only after whole blocks, so the price needs a save of its own.
    gd->saveData(GAME_DATA_POWER);
    sound->resumeMusic();
    sound->resumeSound();
    director->replaceScene(GameScene::createScene());
    director->resume();
}

void PauseLayer::quit() {
    auto* sound = SoundData::getInstance();
    sound->stopAllSound();
    sound->playSound(kClick);
    leave();
    auto* director = tk::Director::getInstance();
    director->resume();
    updatePower();
    director->replaceScene(LevelScene::createScene());
}

void PauseLayer::close() {
    auto* sound = SoundData::getInstance();
    sound->playSound(kClick);
    leave();
    // The director must run again before slideOut, whose movement would otherwise stand still.
    tk::Director::getInstance()->resume();
    sound->resumeMusic();
    sound->resumeSound();
    // Ends a slide-in that is still running, so two movements don't pull at the panel.
    content_->stopAllActions();
    // Keeps the layer alive until the slide out has finished.
    tk::RefPtr<PauseLayer> self(this);
    slideOut(content_, Bar::Stays, [self] { self->removeFromParent(); });
    updatePower();
}

void PauseLayer::leave() {
    left_ = true;
    for (tk::Node* b : buttons_)
        if (auto* item = dynamic_cast<tk::MenuItem*>(b)) item->setEnabled(false);
    // The lifecycle looks for an open menu by its tag; one on its way out must not keep the game held.
    setTag(tk::Node::INVALID_TAG);
}

// Works on a copy of the power fields and writes it back. Moving openedAt up to now makes repeated
// calls count just the time since the last one; seconds short of a block stay in powerTimer.
void PauseLayer::updatePower() {
    auto* gd = GameData::getInstance();
    PowerState s;
    s.power = gd->power;
    s.powerMax = gd->powerMax;
    s.powerTimer = gd->powerTimer;
    uint32_t now = nowStamp();
    uint32_t blocks = creditStillTime(s, openedAt, now);
    openedAt = now;
    gd->power = s.power;
    gd->powerTimer = s.powerTimer;
    // As the power clock does after whole blocks: the points, the timer and the stamp reach the save.
    if (blocks > 0) gd->savePowerData();
}

// Settles the time up to the moment the app leaves, provided the menu holds the game.
void PauseLayer::enterBackground() {
    if (holdsGame()) updatePower();
}

void PauseLayer::enterForeground() {
    // Restarting the count keeps the time spent in the background out of the menu's credit.
    openedAt = nowStamp();
    // Still sliding in when the app left: the slide has to finish for the menu to hold the game.
    if (!arrived_ && !left_) tk::Director::getInstance()->resume();
}
