/*
 * Builds the settings popup, with switches for music and sound, a rate button and a choice of
 * languages, and acts on its taps. Music and sound change at once and are written to the player's
 * properties. A language tap only marks the choice and swaps the panel for a confirming tip: its
 * OK button saves the language and ends the game, its close button restores the panel and the old
 * mark. Callbacks do nothing once the popup is leaving, and registerSettingScreen makes the popup
 * available by tag.
 */
#include "framework/SettingLayer.h"

#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/ScreenRegistry.h"
#include "framework/SettingRules.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

#include <string>

namespace {

constexpr int kSheet = 29, kHintSheet = 38, kPublicSheet = 35;
constexpr const char* kClick = "mp3/sound_djyx.mp3";

std::string languageImage(const char* pattern) {
    return formatNumber(pattern, GameData::getInstance()->language);
}

// One state of a language toggle: the language's name, with the tick when it is the marked one.
tk::RefPtr<tk::MenuItem> languageState(int language, bool marked) {
    // Made without a parent, since the face goes into a menu item and not straight onto the panel.
    Utils* u = Utils::getInstance();
    auto face = u->addSpriteFrame(formatNumber("sz_yy_%d.png", language), {0, 0}, nullptr, 0);
    if (marked) {
        const tk::Size s = face->getContentSize();
        // The tick sits 12 beyond the right edge at half height: on a face of 100 by 40 it goes to
        // (112, 20).
        u->addSpriteFrame("sz_yy_tick.png", {s.width + 12, s.height / 2}, face, 1);
    }
    return tk::MenuItemSprite::create(face, nullptr);
}

// Finds the toggle by the menu's own tag, so it relies on the menu and the toggle inside it
// sharing one tag; null when the menu is null or holds no such child.
tk::MenuItemToggle* toggleOf(tk::Menu* menu) {
    return menu ? menu->getChildByTag<tk::MenuItemToggle>(menu->getTag()) : nullptr;
}

} // namespace

bool SettingLayer::init() {
    if (!PopupLayer::init()) return false;
    // The order matters: initSkin uses frames from these sheets, and inAction slides the content_
    // that initSkin creates.
    for (int sheet : {kSheet, kHintSheet, kPublicSheet}) ImageControl::initImageResourse(sheet);
    initSkin();
    inAction();
    return true;
}

void SettingLayer::initSkin() {
    content_ = tk::Layer::create();
    addChild(content_, 1);
    // The panel is a node inside the sliding content, so createTip can hide it as a whole while
    // the tip beside it stays visible and still slides with content_.
    auto panel = tk::Node::create();
    panel_ = panel;
    content_->addChild(panel, 0);

    Utils* u = Utils::getInstance();
    SoundData* sound = SoundData::getInstance();
    const int language = GameData::getInstance()->language;
    auto pos = [](float x, float y) { return Utils::setAbsolutePos(x, y); };
    auto onMenu = [this](tk::Ref* s) { menuCallback(s); };
    auto onToggle = [this](tk::Ref* s) { toggleCallback(s); };
    auto onLanguage = [this](tk::Ref* s) { languageCallback(s); };

    u->addSpriteFrame("sz_bg.png", pos(320, 714), panel_, 0);
    u->addSpriteFrame(languageImage("sz_sz_%d.png"), pos(320, 1035), panel_, 1);
    // State 0 is on: the lit tab with the plain icon; state 1 the dark tab with the struck-out one.
    auto music = u->addToggleFrame("sz_dkg_1.png", "sz_dkg_0.png", "sz_yy_ui_0.png", "sz_yy_ui_1.png",
                                   onToggle, kMusic, pos(320, 896), panel_, switchState(sound->musicOn), 2);
    auto effects = u->addToggleFrame("sz_dkg_1.png", "sz_dkg_0.png", "sz_yx_ui_0.png", "sz_yx_ui_1.png",
                                     onToggle, kSound, pos(320, 791), panel_, switchState(sound->soundOn), 2);
    music_ = toggleOf(music);
    sound_ = toggleOf(effects);
    auto rate =
        u->addMenuFrame(languageImage("sz_pjwm_%d.png"), "", "", onMenu, kRate, pos(320, 686), panel_, 2);
    auto close = u->addMenuFrame("public_ui_close.png", "", "", onMenu, kClose, pos(571, 1029), panel_, 2);
    // Collected so that outAction can switch the buttons off together; the language menus join in
    // the loop below.
    menus_ = {music, effects, rate, close};

    const tk::Vec2 places[] = {{221, 579}, {419, 579}, {221, 474}, {419, 474}};
    // No toggle starts marked when the current language has no place in the list.
    const int current = settingPosition(language);
    for (int i = 0; i < int(kSettingLanguages.size()); ++i) {
        const int lang = settingLanguage(i);
        // The toggle's tag is its position i, not the language number; languageCallback turns it
        // back with settingLanguage.
        auto menu = u->addToggleWithItem(languageState(lang, false), languageState(lang, true), onLanguage, i,
                                         pos(places[i].x, places[i].y), panel_, i == current ? 1 : 0, 2);
        languages_[size_t(i)] = toggleOf(menu);
        menus_.push_back(menu);
    }
}

// Null for a position outside the list.
tk::MenuItemToggle* SettingLayer::languageToggle(int position) const {
    if (position < 0 || position >= int(languages_.size())) return nullptr;
    return languages_[size_t(position)];
}

void SettingLayer::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item || isLeaving()) return;
    SoundData::getInstance()->playSound(kClick);
    switch (item->getTag()) {
    case kClose:
        outAction();
        break;
    case kRate: {
        tk::Node* scene = tk::Director::getInstance()->getRunningScene();
        // One hint at a time: a further tap while it is open adds no second one. The hint hangs on
        // the scene, not on this popup.
        if (!scene || scene->getChildByTag(kHintTag)) break;
        if (auto hint = ScreenRegistry::make(kHintTag, kRateHint)) scene->addChild(hint, kHintZ, kHintTag);
        break;
    }
    default:
        break;
    }
}

void SettingLayer::toggleCallback(tk::Ref* sender) {
    auto* toggle = dynamic_cast<tk::MenuItemToggle*>(sender);
    if (!toggle || isLeaving()) return;
    // The index is the state the toggle shows at the time of the callback, and state 0 is on.
    const bool on = toggle->getSelectedIndex() == 0;
    if (toggle->getTag() == kMusic)
        switchMusic(on);
    else if (toggle->getTag() == kSound)
        switchSound(on);
    // After the change, so switching sound off is silent.
    SoundData::getInstance()->playSound(kClick);
}

// Stores the choice in both places, the running SoundData and the saved properties, then makes the
// audio follow.
void SettingLayer::switchMusic(bool on) {
    SoundData* sound = SoundData::getInstance();
    auto& audio = tk::AudioEngine::getInstance();
    sound->musicOn = on;
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kMusicOff, switchValue(on), false);
    if (!on) {
        if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic();
        return;
    }
    // Music that still counts as playing is resumed where it is; otherwise the track is started.
    if (audio.isBackgroundMusicPlaying())
        audio.resumeBackgroundMusic();
    else
        sound->playMusic(kMusicFile);
}

void SettingLayer::switchSound(bool on) {
    SoundData::getInstance()->soundOn = on;
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kSoundOff, switchValue(on), false);
}

// Makes the separate toggles act as one group: exactly the one at position is marked, which also
// overrides what a tap did to its toggle. A position outside the list, such as -1, clears the
// marks.
void SettingLayer::markLanguage(int position) {
    for (int i = 0; i < int(languages_.size()); ++i)
        if (languages_[size_t(i)]) languages_[size_t(i)]->setSelectedIndex(i == position ? 1 : 0);
}

void SettingLayer::languageCallback(tk::Ref* sender) {
    auto* toggle = dynamic_cast<tk::MenuItemToggle*>(sender);
    // While the tip is up the choice is fixed, so further language taps are ignored.
    if (!toggle || isLeaving() || tip_) return;
    SoundData::getInstance()->playSound(kClick);
    const int language = settingLanguage(toggle->getTag());
    if (language < 0) return;
    // Marked before the tip opens; closing the tip takes the mark back. A tap on the language
    // already in use goes the same way and opens the tip too.
    markLanguage(toggle->getTag());
    createTip(language);
}

// Holds the choice in chosen_ until the tip is answered; nothing is saved here. Does nothing when
// a tip is already up or the language is not in the list.
void SettingLayer::createTip(int language) {
    if (tip_ || settingPosition(language) < 0) return;
    chosen_ = language;
    panel_->setVisible(false);
    auto tip = tk::Node::create();
    tip_ = tip;
    content_->addChild(tip, 1);

    Utils* u = Utils::getInstance();
    auto pos = [](float x, float y) { return Utils::setAbsolutePos(x, y); };
    auto cb = [this](tk::Ref* s) { tipCallback(s); };
    u->addSpriteFrame("hint_bg.png", pos(320, 700), tip_, 0);
    // The tip's pictures follow the language in use, not the one just chosen.
    u->addSpriteFrame(languageImage("sz_yysz_%d.png"), pos(320, 935), tip_, 1);
    u->addSpriteFrame(languageImage("yyszcqts_%d.png"), pos(320, 760), tip_, 1);
    u->addMenuFrame("public_ui_close.png", "", "", cb, kTipClose, pos(560, 955), tip_, 2);
    auto ok = u->addMenuFrame("hint_an.png", "", languageImage("lock_ok_%d.png"), cb, kTipOk, pos(320, 520),
                              tip_, 2);
    ActionUtil::getInstance()->bubbleAction(ok);
}

void SettingLayer::tipCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    // ending_ stops a second tap after OK from saving and ending again.
    if (!item || !tip_ || isLeaving() || ending_) return;
    SoundData::getInstance()->playSound(kClick);
    if (item->getTag() == kTipOk) {
        ending_ = true;
        // Written to the saved properties only: GameData keeps its language, so the running game
        // does not change over. Both saves come before the director is told to end.
        ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kLanguage, std::to_string(chosen_), false);
        GameData::getInstance()->savePowerData();
        tk::Director::getInstance()->end();
        return;
    }
    // Nothing was saved: the marks go back to the language in use.
    tip_->removeFromParent();
    // The tapped button was a child of the tip, so item is not used from here on. A null tip_ lets
    // languageCallback take taps again.
    tip_ = nullptr;
    chosen_ = -1;
    markLanguage(settingPosition(GameData::getInstance()->language));
    panel_->setVisible(true);
}

void SettingLayer::inAction() {
    slideIn(content_, Bar::Stays, [this] {
        // The popup may have begun to leave during the slide, and then the dimming must not
        // appear.
        if (!isLeaving()) addDimming();
    });
}

// Runs once, however often it is called. Buttons go off first, then the content slides up, and the
// popup closes when it has arrived.
void SettingLayer::outAction() {
    if (!beginLeaving()) return;
    // The tip's buttons are not in menus_; tipCallback turns their taps away through isLeaving.
    for (tk::Menu* m : menus_) m->setEnabled(false);
    slideOut(content_, Bar::Stays, [this] { close(); });
}

// The maker ignores its argument, as this screen has no page or level to choose. Needed again
// after the registry has been cleared.
void registerSettingScreen() {
    ScreenRegistry::add(SettingLayer::kKey,
                        [](int) -> tk::RefPtr<tk::Node> { return SettingLayer::create(); });
}
