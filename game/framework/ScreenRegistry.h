#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include <functional>

// The screens the map, the currency bar and the popups open by tag alone: each screen's maker is
// registered once by the composition root (registerScreens) and made on demand. The director's reset
// empties the registry, so a run that starts over registers its screens again and nothing from an
// earlier run (or test) is left behind.
class ScreenRegistry {
public:
    using Maker = std::function<tk::RefPtr<tk::Node>(int arg)>;
    using PageSwitcher = std::function<void(tk::Node* store, int page)>;

    // The maker of the screen under `tag`; a null maker takes the tag out again.
    static void add(int tag, Maker maker);
    // The screen under `tag` built with `arg` (the store's page, a popup's level, type or first page);
    // null, with an error logged, when none is registered.
    static tk::RefPtr<tk::Node> make(int tag, int arg);

    // Turns an open store to `page` (the store registers how).
    static void setStorePageSwitcher(PageSwitcher switcher);
    static void switchStorePage(tk::Node* store, int page);

    // Forgets every maker and the page switcher (the director's reset calls it).
    static void clear();
};
