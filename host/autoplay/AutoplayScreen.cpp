/*
 * Names the current screen from the node classes present in the view. The scene is decided first
 * and then the layers over it, from the one that matters most down to the bare scene, so the order
 * of the tests is part of the result.
 */
#include "AutoplayScreen.h"
#include "AutoplayView.h"

int topmostMapPopup(const AutoplayView& view) {
    int top = -1;
    // A later index replaces an earlier one, so the last visible popup in the view wins.
    for (int i = 0; i < view.size(); ++i)
        if (view[i].cls->mapPopup && view[i].visible) top = i;
    return top;
}

AutoplayScreen recognizeScreen(const AutoplayView& view) {
    if (view.empty()) return AutoplayScreen::None;
    if (view.hasClass(AutoplayClass::GameScene)) {
        // Several layers can be present at once, so the closing layer is tested before overtime
        // and overtime before the phone. Only the phone layer must also be visible to count.
        if (view.hasClass(AutoplayClass::ClosingLayer)) return AutoplayScreen::End;
        if (view.hasClass(AutoplayClass::OverTimeLayer)) return AutoplayScreen::Overtime;
        for (int i : view.ofClass(AutoplayClass::PhoneLayer))
            if (view[i].visible) return AutoplayScreen::Phone;
        return AutoplayScreen::Shift;
    }
    if (view.hasClass(AutoplayClass::LevelScene)) {
        // Popups come before the preview because one may lie over it and has to be handled first.
        int popup = topmostMapPopup(view);
        if (popup >= 0)
            return view[popup].is(AutoplayClass::HallowmasLayer) ? AutoplayScreen::Events
                                                                 : AutoplayScreen::MapPopup;
        if (view.hasClass(AutoplayClass::CheckedLayer)) return AutoplayScreen::Preview;
        return AutoplayScreen::Map;
    }
    if (view.hasClass(AutoplayClass::LoadingScene)) return AutoplayScreen::Loading;
    if (view.hasClass(AutoplayClass::WelcomeScene)) return AutoplayScreen::Title;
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
    // Reached only by a value outside the enum.
    return "unknown";
}
