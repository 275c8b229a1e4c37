/*
 * Loads numbered sprite sheets into the engine's frame cache and registers armatures under a
 * file-naming rule. Sheet numbers index kSheetNames, and a shared flag at the same index records a
 * finished load, so repeated requests return early. The first load request also installs a
 * director reset hook that clears those flags in step with the emptied cache.
 */
#include "framework/ImageControl.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ArmatureDataManager.h"

// A sheet's number is its position here, so inserting or reordering names renumbers sheets: 0 is
// pvr/welcome and 46 is pvr/hd_wsj.
const std::array<const char*, ImageControl::kSheetCount> ImageControl::kSheetNames = {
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

std::array<bool, ImageControl::kSheetCount> ImageControl::bImageLoadFlag{};

namespace {

void hookDirectorReset() {
    // The static flag keeps later calls from adding the same hook again.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    tk::Director::addResetHook([] { ImageControl::resetLoadFlags(); });
}

} // namespace

std::string ImageControl::sheetBase(int id) {
    return id >= 0 && id < kSheetCount ? kSheetNames[size_t(id)] : std::string();
}

bool ImageControl::initImageResourse(int id) {
    hookDirectorReset();
    if (id < 0 || id >= kSheetCount) {
        tk::logError("ImageControl: no sheet number " + std::to_string(id));
        return false;
    }
    if (bImageLoadFlag[size_t(id)]) return true;
    std::string base = kSheetNames[size_t(id)];
    if (!tk::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(base + ".plist", base + ".pvr.ccz"))
        return false;
    bImageLoadFlag[size_t(id)] = true;
    return true;
}

bool ImageControl::isImageLoaded(int id) {
    // The range test comes first, so an unknown number reads as not loaded instead of indexing
    // past the array.
    return id >= 0 && id < kSheetCount && bImageLoadFlag[size_t(id)];
}

void ImageControl::resetLoadFlags() {
    bImageLoadFlag.fill(false);
}

ImageControl::ArmatureFiles ImageControl::armatureFiles(const std::string& name, const std::string& config) {
    // Only the description depends on config: name "a/b" with an empty config gives a/b.png,
    // a/b.plist and a/b.xml.
    return {name + ".png", name + ".plist", config.empty() ? name + ".xml" : config};
}

bool ImageControl::addArmatureFileInfoControl(const std::string& name, const std::string& config) {
    auto f = armatureFiles(name, config);
    return tk::ArmatureDataManager::getInstance()->addArmatureFileInfo(f.image, f.plist, f.config);
}
