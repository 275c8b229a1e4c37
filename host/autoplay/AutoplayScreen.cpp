#include "AutoplayScreen.h"
#include "AutoplayView.h"
#include <string_view>

namespace {

// Popups that can stand over the map or the preview and must be closed or answered first.
// string_views: a class name of another length is told apart without reading it
constexpr std::string_view kMapPopups[] = {
    "HintLayer",        "RemindInformation",   "RewardLabel",  "FoodMenuLayer",    "SignInLayer",
    "RouletteLayer",    "LockPopupLayer",      "SettingLayer", "StoreLayer",       "HallowmasLayer",
    "UpgradeFoodLayer", "UpgradeKitchenLayer", "GashapoLayer", "AchievementLayer", "EncyclopediaLayer",
    "Studyed",          "CheckedEncyclopedia"};

} // namespace

int topmostMapPopup(const AutoplayView& view) {
    int top = -1;
    for (int i = 0; i < view.size(); ++i) {
        if (!view[i].record.visible) continue;
        for (std::string_view c : kMapPopups)
            if (view[i].record.className == c) top = i;
    }
    return top;
}

AutoplayScreen recognizeScreen(const AutoplayView& view) {
    if (view.empty()) return AutoplayScreen::None;
    if (view.hasClass("GameScene")) {
        if (view.hasClass("ClosingLayer")) return AutoplayScreen::End;
        if (view.hasClass("OverTimeLayer")) return AutoplayScreen::Overtime;
        for (int i :
             view.findAll([](const AutoplayView::Item& it) { return it.record.className == "PhoneLayer"; }))
            if (view[i].record.visible) return AutoplayScreen::Phone;
        return AutoplayScreen::Shift;
    }
    if (view.hasClass("LevelScene")) {
        int popup = topmostMapPopup(view);
        if (popup >= 0)
            return view[popup].record.className == "HallowmasLayer" ? AutoplayScreen::Events
                                                                    : AutoplayScreen::MapPopup;
        if (view.hasClass("CheckedLayer")) return AutoplayScreen::Preview;
        return AutoplayScreen::Map;
    }
    if (view.hasClass("LoadingScene")) return AutoplayScreen::Loading;
    if (view.hasClass("WelcomeScene")) return AutoplayScreen::Title;
    return AutoplayScreen::Unknown;
}

const char* screenName(AutoplayScreen s) {
    switch (s) {
    case AutoplayScreen::None:
        return "none";
    case AutoplayScreen::Unknown:
        return "unknown";
    case AutoplayScreen::Title:
        return "title";
    case AutoplayScreen::Loading:
        return "loading";
    case AutoplayScreen::Map:
        return "map";
    case AutoplayScreen::MapPopup:
        return "map popup";
    case AutoplayScreen::Preview:
        return "preview";
    case AutoplayScreen::Events:
        return "event list";
    case AutoplayScreen::Shift:
        return "shift";
    case AutoplayScreen::Phone:
        return "phone";
    case AutoplayScreen::Overtime:
        return "overtime";
    case AutoplayScreen::End:
        return "end";
    }
    return "unknown";
}
