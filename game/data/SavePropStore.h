#pragma once
#include "data/PropStore.h"

// The player data element "ABCD" of the save file.
class SavePropStore : public PropStore {
public:
    static SavePropStore& getInstance();
    int32_t getProp(const std::string& key) override;
    void setProp(const std::string& key, const std::string& value) override;
};
