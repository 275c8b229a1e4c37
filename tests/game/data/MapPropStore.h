/*
 * Stands in for a PropStore without touching a file: reads come from the map, and each write
 * updates it and is logged in order, repeats included.
 */
#pragma once
#include "data/PropStore.h"
#include <map>
#include <string>

// Saved keys in memory, with a log of every write.
class MapPropStore : public PropStore {
public:
    // A missing key reads as 0; a stored value must start with a number, or std::stoi throws.
    int32_t getProp(const std::string& key) override {
        auto it = values.find(key);
        return it == values.end() ? 0 : std::stoi(it->second);
    }
    void setProp(const std::string& key, const std::string& value) override {
        values[key] = value;
        writes.push_back(key + "=" + value);
    }
    std::map<std::string, std::string> values;
    std::vector<std::string> writes;
};

inline std::string keyText(const std::string& key) {
    return "[" + key + "]";
}
