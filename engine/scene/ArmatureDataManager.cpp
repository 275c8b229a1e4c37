/*
 * Reads armature descriptions from XML and keeps the result in a map by armature name.
 * addArmatureFileInfo loads the sprite frames, fetches the description's text and passes it to
 * addArmatureDescription, which checks each movement and stores the armatures that have at least
 * one usable one. getArmatureData returns pointers into that map, so their lifetime depends on
 * removals and on destroyInstance.
 */
#include "engine/scene/ArmatureDataManager.h"
#include "engine/base/DataRange.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include <cmath>
#include <tinyxml2.h>

namespace tk {

namespace {
ArmatureDataManager* gInstance = nullptr;
constexpr double kMinFrameSeconds = 0.001;
constexpr double kMaxFrameSeconds = 3600;
} // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!gInstance) {
        gInstance = new ArmatureDataManager();
        // The flag outlives the instance, so an instance created after destroyInstance does not
        // add a second hook.
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            Director::addResetHook([] { ArmatureDataManager::destroyInstance(); });
        }
    }
    return gInstance;
}

void ArmatureDataManager::destroyInstance() {
    // Every pointer handed out by getArmatureData ends here; the next getInstance starts with an
    // empty map.
    delete gInstance;
    gInstance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& image, const std::string& plist,
                                              const std::string& description) {
    if (loaded_.count(description)) return true;
    // A missing frame list is logged by the cache; the armatures still register and show what exists.
    if (!plist.empty()) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, image);
    auto text = FileUtils::getInstance().getStringFromFile(description);
    if (!text) {
        logAssetError(description, "armature description not found");
        return false;
    }
    if (!addArmatureDescription(*text, description)) return false;
    // Remembered only after a successful read, so a description that failed can be tried again.
    loaded_.insert(description);
    return true;
}

bool ArmatureDataManager::addArmatureDescription(const std::string& xml, const std::string& source) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        logAssetError(source, std::string("damaged armature description: ") + doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string(root->Name()) != "skeleton") {
        logAssetError(source, "armature description has no <skeleton> root");
        return false;
    }
    // Every skipped entry is logged; the file counts once as a broken asset.
    int skipped = 0;
    auto skip = [&](const std::string& why) {
        logError(source + ": " + why);
        ++skipped;
    };
    for (auto* a = root->FirstChildElement("armature"); a; a = a->NextSiblingElement("armature")) {
        const char* name = a->Attribute("name");
        if (!name || !*name) {
            skip("an <armature> without a name was skipped");
            continue;
        }
        ArmatureData data;
        data.name = name;
        for (auto* m = a->FirstChildElement("movement"); m; m = m->NextSiblingElement("movement")) {
            MovementData md;
            const char* mname = m->Attribute("name");
            double seconds = m->DoubleAttribute("frameDuration", 0);
            md.name = mname ? mname : "";
            // A frame shows at least a millisecond (the animation walks every loop it passes) and at most an
            // hour.
            if (seconds > 0)
                md.frameDuration =
                    secondsToMicros(clampLoaded(source, "frameDuration of movement '" + md.name + "'",
                                                seconds, kMinFrameSeconds, kMaxFrameSeconds));
            // A missing loop attribute means the movement plays once, unless play is told
            // otherwise.
            md.loop = m->IntAttribute("loop", 0) != 0;
            for (auto* f = m->FirstChildElement("frame"); f; f = f->NextSiblingElement("frame")) {
                // Frames without a sprite name are dropped without a log line and do not count as
                // skipped entries.
                if (const char* s = f->Attribute("sprite"); s && *s) md.frames.push_back(s);
            }
            // A missing, zero, negative or NaN duration never reached the clamp above and is still
            // 0 here. Playback divides by frameDuration and shows frame 0 straight away, so both
            // checks must hold for what gets stored.
            if (md.name.empty() || md.frameDuration <= 0 || md.frames.empty()) {
                skip("movement '" + md.name + "' of armature '" + data.name +
                     "' needs a name, a positive frameDuration and frames; skipped");
                continue;
            }
            data.movements.push_back(std::move(md));
        }
        if (data.movements.empty()) {
            skip("armature '" + data.name + "' has no usable movement; skipped");
            continue;
        }
        // std::move is only a cast here; the contents move in the assignment, after data.name has
        // served as the key. A later armature of the same name replaces the earlier one, which
        // ends pointers to its old movements.
        armatures_[data.name] = std::move(data);
    }
    if (skipped > 0) logAssetError(source, std::to_string(skipped) + " broken entries skipped");
    // Skipped entries do not make the call fail, even when nothing was stored.
    return true;
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    // Adding other armatures leaves this address valid, since an unordered_map does not move its
    // elements when it grows.
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : &it->second;
}

void ArmatureDataManager::removeArmatureData(const std::string& name) {
    // Pointers to this armature dangle from here on; an unknown name changes nothing.
    armatures_.erase(name);
}

} // namespace tk
