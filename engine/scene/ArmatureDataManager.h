#pragma once
#include "engine/scene/ArmatureData.h"
#include <set>
#include <string>
#include <unordered_map>

namespace tk {

// The armatures the game has registered, by name. A registration loads the frame list (with its
// image) into the sprite-frame cache and reads the description (XML, see docs/armature.md; any
// file extension). Broken entries are logged with the file's name and skipped; the rest loads.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // False when the description cannot be read at all. Registering a description twice is a no-op.
    bool addArmatureFileInfo(const std::string& image, const std::string& plist,
                             const std::string& description);
    // The description's text; `source` names it in log lines.
    bool addArmatureDescription(const std::string& xml, const std::string& source);
    const ArmatureData* getArmatureData(const std::string& name) const;
    void removeArmatureData(const std::string& name);
    size_t armatureCount() const { return armatures_.size(); }

private:
    ArmatureDataManager() = default;
    std::unordered_map<std::string, ArmatureData> armatures_;
    std::set<std::string> loaded_;
};

} // namespace tk
