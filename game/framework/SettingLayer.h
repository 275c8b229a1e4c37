#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <array>

// The settings panel over the title or the map: music and sound switches, the rating hint and the
// language choice. A new language is saved only after a confirmation and ends the app, so it takes
// effect at the next start.
class SettingLayer : public PopupLayer {
public:
    // The maker's number with TopInformation (the map adds the panel without a tag).
    static constexpr int kKey = ScreenTags::kSettings, kZ = 16;
    static constexpr int kHintTag = ScreenTags::kHint, kHintZ = 16, kRateHint = 4;
    // Panel buttons; the language toggles carry their position 0-3 instead.
    static constexpr int kClose = 0, kMusic = 1, kSound = 2, kRate = 3;
    // Confirmation buttons.
    static constexpr int kTipClose = 0, kTipOk = 1;
    static constexpr const char* kMusicFile = "mp3/music_bg_normal.mp3";

    static tk::RefPtr<SettingLayer> create() { return tk::makeRef<SettingLayer>(); }

    bool init() override;
    void initSkin();
    // Tag 0 close, 3 the rating hint.
    void menuCallback(tk::Ref* sender);
    // The music (tag 1) and sound (tag 2) switches.
    void toggleCallback(tk::Ref* sender);
    // Marks only the tapped language and asks for confirmation.
    void languageCallback(tk::Ref* sender);
    // Hides the panel and shows the confirmation for `language`.
    void createTip(int language);
    // Tag 0 back to the panel, 1 save the language and end the app.
    void tipCallback(tk::Ref* sender);
    void inAction() override;
    void outAction() override;

    tk::Node* panel() const { return panel_; }
    tk::Node* tip() const { return tip_; }
    tk::MenuItemToggle* musicToggle() const { return music_; }
    tk::MenuItemToggle* soundToggle() const { return sound_; }
    tk::MenuItemToggle* languageToggle(int position) const;
    // The language waiting for confirmation; -1 while none is.
    int chosenLanguage() const { return chosen_; }

private:
    void switchMusic(bool on);
    void switchSound(bool on);
    void markLanguage(int position);

    tk::RefPtr<tk::Layer> content_;
    tk::Node* panel_ = nullptr;
    tk::Node* tip_ = nullptr;
    tk::MenuItemToggle *music_ = nullptr, *sound_ = nullptr;
    std::array<tk::MenuItemToggle*, 4> languages_{};
    std::vector<tk::Menu*> menus_;
    int chosen_ = -1;
    bool ending_ = false;
};

// Makes the panel openable by its number (the map's settings button opens it through the ScreenRegistry).
void registerSettingScreen();
