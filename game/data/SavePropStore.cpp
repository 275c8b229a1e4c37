/*
 * Passes property reads and writes on to ConfigXml under the player element, so code that holds a
 * PropStore needs no element name.
 */
#include "data/SavePropStore.h"
#include "data/ConfigXml.h"
#include "data/SaveKeys.h"

SavePropStore& SavePropStore::getInstance() {
    static SavePropStore store;
    return store;
}

int32_t SavePropStore::getProp(const std::string& key) {
    return ConfigXml::getProp(SaveKeys::kPlayer, key.c_str());
}

void SavePropStore::setProp(const std::string& key, const std::string& value) {
    ConfigXml::setProp(SaveKeys::kPlayer, key.c_str(), value, false);
}
