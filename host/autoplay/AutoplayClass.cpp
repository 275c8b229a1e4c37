/*
 * Sorts scene nodes by class name into shared records that tell the autoplayer what kind of node
 * it has met. AutoplayClassInfo::of looks up the node's dynamic type in caches of the current
 * thread and turns to named only for a type new to that thread. There, under a lock, the record is
 * found by name or built once by makeInfo. Records are never removed or moved, so the cached
 * pointers stay valid on every thread.
 */
#include "AutoplayClass.h"
#include "engine/scene/Node.h"
#include "host/desktop/NodeRecord.h"
#include <deque>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

namespace {

// The position in this table is the AutoplayClass value, so the order must match the enum; the
// assertion below checks only the count.
constexpr std::string_view kNames[] = {"",
                                       "WelcomeScene",
                                       "LoadingScene",
                                       "LevelScene",
                                       "GameScene",
                                       "LevelButton",
                                       "LockLayer",
                                       "CheckedLayer",
                                       "HallowmasLayer",
                                       "PhoneLayer",
                                       "OverTimeLayer",
                                       "ClosingLayer",
                                       "NewGuideLayer",
                                       "Guest",
                                       "FoodIngredients",
                                       "BubbleFood",
                                       "FinishFood",
                                       "Harvest",
                                       "Menu",
                                       "MenuItemToggle"};
static_assert(std::size(kNames) == size_t(AutoplayClass::Count));

// Popups that can stand over the map or the preview and must be closed or answered first.
constexpr std::string_view kMapPopups[] = {
    "HintLayer",        "RemindInformation",   "RewardLabel",  "FoodMenuLayer",    "SignInLayer",
    "RouletteLayer",    "LockPopupLayer",      "SettingLayer", "StoreLayer",       "HallowmasLayer",
    "UpgradeFoodLayer", "UpgradeKitchenLayer", "GashapoLayer", "AchievementLayer", "EncyclopediaLayer",
    "Studyed",          "CheckedEncyclopedia"};

// The marks are independent of each other: "MenuItemToggle" gets an id and menuItem,
// "HallowmasLayer" an id and mapPopup. A name found in neither table keeps the default id.
AutoplayClassInfo makeInfo(std::string_view name) {
    AutoplayClassInfo info;
    info.name = std::string(name);
    for (size_t i = 1; i < std::size(kNames); ++i)
        if (kNames[i] == name) info.id = AutoplayClass(i);
    info.menuItem = name.starts_with("MenuItem");
    for (std::string_view p : kMapPopups)
        if (p == name) info.mapPopup = true;
    return info;
}

} // namespace

const AutoplayClassInfo& AutoplayClassInfo::named(std::string_view name) {
    // a deque keeps every record where it is as new classes arrive
    static std::mutex lock;
    static std::deque<AutoplayClassInfo> infos;
    static std::unordered_map<std::string_view, const AutoplayClassInfo*> byName;
    std::lock_guard<std::mutex> hold(lock);
    if (auto it = byName.find(name); it != byName.end()) return *it->second;
    const AutoplayClassInfo& info = infos.emplace_back(makeInfo(name));
    // The key views the record's own name, not the argument, whose text may be gone after the
    // call.
    byName.emplace(info.name, &info);
    return info;
}

const AutoplayClassInfo& AutoplayClassInfo::of(const tk::Node& node) {
    // siblings are mostly of one class: the last answer first, then the types seen on this thread
    thread_local std::unordered_map<const std::type_info*, const AutoplayClassInfo*> byType;
    thread_local const std::type_info* lastType = nullptr;
    thread_local const AutoplayClassInfo* lastInfo = nullptr;
    const std::type_info& type = typeid(node);
    // lastType and lastInfo are set together, so a match means lastInfo is not null. Comparing
    // addresses is enough: a second type_info for the same class would only cost another entry
    // leading to the same record.
    if (&type == lastType) return *lastInfo;
    auto it = byType.find(&type);
    // Caching by type relies on nodeClassName giving the same name for every node of that type.
    if (it == byType.end()) it = byType.emplace(&type, &named(nodeClassName(node))).first;
    lastType = &type;
    lastInfo = it->second;
    return *lastInfo;
}
