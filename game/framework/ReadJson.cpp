/*
 * Loads an array of localized texts once and looks them up by id and language code. getInstance
 * creates the object and loads the file on first use; a lookup then walks the array in order, so
 * its cost grows with the number of entries. A failed load is logged and leaves an empty array,
 * and the file is not tried again until reset.
 */
#include "framework/ReadJson.h"

#include "data/GameData.h"
#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>

namespace {

constexpr const char* kFile = "language_.json";

std::unique_ptr<ReadJson>& instanceSlot() {
    static std::unique_ptr<ReadJson> instance;
    return instance;
}

} // namespace

struct ReadJson::Doc {
    rapidjson::Document json;
    bool loaded = false;
};

ReadJson::ReadJson() : doc_(std::make_unique<Doc>()) {
    // GetArray needs an array value, so without a successful load the lookups walk an empty one
    // instead of a null document.
    doc_->json.SetArray();
}
ReadJson::~ReadJson() = default;

ReadJson* ReadJson::getInstance() {
    auto& s = instanceSlot();
    if (!s) {
        s.reset(new ReadJson());
        s->load();
    }
    return s.get();
}

// Destroys the object, so a pointer kept from an earlier getInstance is invalid afterwards.
void ReadJson::reset() {
    instanceSlot().reset();
}

void ReadJson::load() {
    auto text = tk::FileUtils::getInstance().getStringFromFile(kFile);
    if (!text) {
        tk::logAssetError(kFile, "not found");
        return;
    }
    // Parsed into a document of its own, so a failure half way leaves doc_ as the empty array.
    rapidjson::Document parsed;
    std::string error;
    if (!tk::parseJson(parsed, *text, error)) {
        tk::logAssetError(kFile, "not valid JSON " + error);
        return;
    }
    if (!parsed.IsArray()) {
        tk::logAssetError(kFile, "not an array of texts");
        return;
    }
    doc_->json.Swap(parsed);
    doc_->loaded = true;
}

bool ReadJson::isLoaded() const {
    return doc_->loaded;
}

// For example, 21 stays 21 while 5 becomes 0.
int ReadJson::knownLanguage(int language) {
    return language == 1 || language == 21 || language == 9 ? language : 0;
}

const char* ReadJson::languageCode(int language) {
    switch (language) {
    case 1:
        return "zh-rCN";
    case 21:
        return "zh-rTW";
    case 9:
        return "ja";
    default:
        return "en";
    }
}

std::string ReadJson::getStringByKey(const std::string& key) const {
    return getStringByKey(key, GameData::getInstance()->language);
}

std::string ReadJson::getStringByKey(const std::string& key, int language) const {
    const char* code = languageCode(language);
    for (const auto& entry : doc_->json.GetArray()) {
        if (!entry.IsObject()) continue;
        auto id = entry.FindMember("id");
        if (id == entry.MemberEnd() || !id->value.IsString()) continue;
        // The view carries the stored length, so the comparison makes no copy of the id.
        if (key != std::string_view(id->value.GetString(), id->value.GetStringLength())) continue;
        // The first entry with the key decides, even when it lacks the language.
        auto text = entry.FindMember(code);
        if (text == entry.MemberEnd() || !text->value.IsString()) return {};
        return std::string(text->value.GetString(), text->value.GetStringLength());
    }
    return {};
}
