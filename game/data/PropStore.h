#pragma once
#include <cstdint>
#include <string>

// The player's saved keys as the content builders see them: integers read (0 when absent) and text
// written. The game uses the save file (SavePropStore); tests use a map.
class PropStore {
public:
    virtual ~PropStore() = default;
    virtual int32_t getProp(const std::string& key) = 0;
    virtual void setProp(const std::string& key, const std::string& value) = 0;
};
