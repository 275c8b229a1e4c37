#include "app/TitleKit.h"

#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<const char*, 47> kSheets = {
    "pvr/welcome",
    "pvr/level_bg_ui1",
    "pvr/level_bg_ui2",
    "pvr/level_bg1",
    "pvr/level_bg2",
    "pvr/level_bg3",
    "pvr/level_bg4",
    "pvr/level_bg5",
    "pvr/level_bg6",
    "pvr/level_btn",
    "pvr/lock",
    "pvr/public_finish_1",
    "pvr/public_guest_1",
    "pvr/public_guest_2",
    "pvr/public_guest_3",
    "pvr/public_guest_99",
    "pvr/game_smoke",
    "pvr/closing",
    "pvr/phone",
    "pvr/public_food",
    "pvr/public_finish_other",
    "pvr/game_overtime",
    "pvr/game_pause",
    "pvr/roulette",
    "pvr/cp",
    "pvr/cz",
    "pvr/scsj",
    "pvr/xgc",
    "pvr/cj",
    "pvr/sz",
    "pvr/xyzp",
    "pvr/qd",
    "pvr/cfsj",
    "pvr/tsxx",
    "pvr/ddlv",
    "pvr/public",
    "pvr/gs_other",
    "pvr/jz",
    "pvr/hint",
    "pvr/baike",
    "pvr/baike_img_public",
    "pvr/nd",
    "pvr/ndtj",
    "pvr/ndtjc",
    "pvr/gs",
    "pvr/studyed",
    "pvr/hd_wsj",
};

bool gMusicOn = true;
bool gSoundOn = false;
std::string gCurrentMusic;

} // namespace

std::string TitleKit::sheetBaseName(int id) {
    return id >= 0 && id < int(kSheets.size()) ? kSheets[size_t(id)] : std::string();
}

void TitleKit::loadSheet(int id) {
    if (id < 0 || id >= int(kSheets.size()) || isSheetLoaded(id)) return;
    std::string base = kSheets[size_t(id)];
    tk::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(base + ".plist", base + ".pvr.ccz");
}

// The frame cache is the record, so a process that starts over loads the sheets again.
bool TitleKit::isSheetLoaded(int id) {
    return id >= 0 && id < int(kSheets.size()) &&
           tk::SpriteFrameCache::getInstance()->isLoaded(std::string(kSheets[size_t(id)]) + ".plist");
}

tk::RefPtr<tk::Sprite> TitleKit::image(const std::string& name) {
    if (tk::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return tk::Sprite::createWithSpriteFrameName(name);
    return tk::Sprite::create(name);
}

std::string TitleKit::localized(const char* pattern) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, GameData::getInstance()->language);
    return buf;
}

tk::MenuItem* TitleKit::addButton(const std::string& normal, const std::string& label,
                                  tk::ccMenuCallback callback, int tag, tk::Vec2 position, tk::Node* parent,
                                  int z) {
    auto up = image(normal);
    auto down = image(normal);
    if (!label.empty()) {
        for (tk::Sprite* state : {up.get(), down.get()}) {
            auto text = image(label);
            tk::Size s = state->getContentSize();
            text->setPosition(s.width / 2, s.height / 2);
            state->addChild(text);
        }
    }
    auto item = tk::MenuItemSprite::create(up, down, std::move(callback));
    item->setTag(tag);
    item->setCascadeOpacityEnabled(true);
    auto menu = tk::Menu::create(item);
    menu->setPosition(position);
    parent->addChild(menu, z, tag);
    return item;
}

void TitleKit::slideTo(tk::Node* node, tk::Vec2 target, float delay) {
    node->runAction(tk::Sequence::create(tk::DelayTime::create(delay),
                                         tk::EaseSineIn::create(tk::MoveTo::create(0.1f, target))));
}

int TitleKit::aspectRatioCount() {
    tk::Size f = tk::Director::getInstance()->getFrameSize();
    return f.width > 0 && f.height / f.width > 2 ? 50 : 0;
}

void TitleKit::loadSwitches() {
    gMusicOn = ConfigXml::getProp("ABCD", "RRR") == 0;
    gSoundOn = ConfigXml::getProp("ABCD", "SSS") == 0;
}

bool TitleKit::musicOn() {
    return gMusicOn;
}
bool TitleKit::soundOn() {
    return gSoundOn;
}
const std::string& TitleKit::currentMusic() {
    return gCurrentMusic;
}

void TitleKit::playMusic(const std::string& file) {
    auto& audio = tk::AudioEngine::getInstance();
    if (!gMusicOn) return;
    if (audio.isBackgroundMusicPlaying() && file == gCurrentMusic) return;
    gCurrentMusic = file;
    audio.setBackgroundMusicVolume(0.8f);
    audio.playBackgroundMusic(file, true);
}

void TitleKit::pauseMusic() {
    auto& audio = tk::AudioEngine::getInstance();
    if (gMusicOn && audio.isBackgroundMusicPlaying()) audio.pauseBackgroundMusic();
}

void TitleKit::resumeMusic() {
    if (!gMusicOn) return;
    auto& audio = tk::AudioEngine::getInstance();
    if (audio.isBackgroundMusicPlaying())
        audio.resumeBackgroundMusic();
    else if (!gCurrentMusic.empty())
        playMusic(gCurrentMusic);
}

void TitleKit::pauseSound() {
    if (gSoundOn) tk::AudioEngine::getInstance().pauseAllEffects();
}

void TitleKit::resumeSound() {
    // No looping effects run on the title and loading scenes; one-shot effects stay paused.
}

unsigned TitleKit::playSound(const std::string& file) {
    return gSoundOn ? tk::AudioEngine::getInstance().playEffect(file, false) : 0;
}
