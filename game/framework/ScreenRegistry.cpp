/*
 * Keeps one table from tag to maker function and one store page switcher, so that a screen can be
 * opened by number without its class being known to the caller. add fills the table, make looks a
 * tag up and runs its maker, and clear empties both.
 */
#include "framework/ScreenRegistry.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <map>
#include <string>

namespace {

struct Registry {
    std::map<int, ScreenRegistry::Maker> makers;
    ScreenRegistry::PageSwitcher switcher;
};

// The first use of the registry also hooks clear into the director's reset; the flag keeps that to
// one hook. After a clear the hook stays in place.
Registry& registry() {
    static Registry r;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        tk::Director::addResetHook([] { ScreenRegistry::clear(); });
    }
    return r;
}

} // namespace

// A second maker under the same tag replaces the first.
void ScreenRegistry::add(int tag, Maker maker) {
    auto& makers = registry().makers;
    if (maker)
        makers[tag] = std::move(maker);
    else
        makers.erase(tag);
}

tk::RefPtr<tk::Node> ScreenRegistry::make(int tag, int arg) {
    auto& makers = registry().makers;
    auto it = makers.find(tag);
    if (it == makers.end()) {
        tk::logError("ScreenRegistry: no screen registered for tag " + std::to_string(tag));
        return nullptr;
    }
    return it->second(arg);
}

void ScreenRegistry::setStorePageSwitcher(PageSwitcher switcher) {
    registry().switcher = std::move(switcher);
}

// Does nothing while no switcher is set or when store is null.
void ScreenRegistry::switchStorePage(tk::Node* store, int page) {
    auto& s = registry().switcher;
    if (s && store) s(store, page);
}

void ScreenRegistry::clear() {
    auto& r = registry();
    r.makers.clear();
    r.switcher = nullptr;
}
