/*
 * Turns a JSON array of text entries into a two-level map and looks texts up in it. load reads the
 * whole file and hands it to parse, which either accepts every entry or returns nothing with a
 * reason, so callers never see a half-filled table.
 */
#include "tools/assetgen/LanguageFile.h"
#include "engine/base/JsonParse.h"
#include <fstream>
#include <rapidjson/document.h>
#include <sstream>

namespace assetgen {

std::optional<LanguageFile> LanguageFile::parse(const std::string& json, std::string& error) {
    rapidjson::Document doc;
    std::string why;
    if (!tk::parseJson(doc, json, why)) {
        error = "language file: bad JSON " + why;
        return std::nullopt;
    }
    if (!doc.IsArray()) {
        error = "language file: the top level is not an array";
        return std::nullopt;
    }
    LanguageFile lf;
    size_t i = 0;
    for (const auto& entry : doc.GetArray()) {
        // Counted before the checks, so messages number entries from 1.
        ++i;
        if (!entry.IsObject() || !entry.HasMember("id") || !entry["id"].IsString()) {
            error = "language file: entry " + std::to_string(i) + " has no string \"id\"";
            return std::nullopt;
        }
        std::string id = entry["id"].GetString();
        // This test must come before the operator[] below, which would itself create the key.
        if (lf.texts_.count(id)) {
            error = "language file: key " + id + " appears twice";
            return std::nullopt;
        }
        auto& row = lf.texts_[id];
        // Every member but "id" is taken as a language code: {"id":"ok","en":"OK"} gives
        // texts_["ok"]["en"] = "OK".
        for (const auto& m : entry.GetObject()) {
            std::string k = m.name.GetString();
            if (k == "id") continue;
            if (!m.value.IsString()) {
                error = "language file: " + id + "." + k + " is not a string";
                return std::nullopt;
            }
            row[k] = m.value.GetString();
        }
    }
    return lf;
}

std::optional<LanguageFile> LanguageFile::load(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str(), error);
}

// A text stored as "" looks the same to the caller as a missing one.
std::string LanguageFile::get(const std::string& key, const std::string& code) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) return "";
    auto jt = it->second.find(code);
    return jt == it->second.end() ? "" : jt->second;
}

} // namespace assetgen
