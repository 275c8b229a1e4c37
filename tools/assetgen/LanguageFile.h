#pragma once
#include <map>
#include <optional>
#include <string>

namespace assetgen {

// The authored texts (assets/language_.json): key -> language code -> text.
class LanguageFile {
public:
    static std::optional<LanguageFile> parse(const std::string& json, std::string& error);
    static std::optional<LanguageFile> load(const std::string& path, std::string& error);
    // Empty when the key or language is missing.
    std::string get(const std::string& key, const std::string& code) const;
    bool has(const std::string& key) const { return texts_.count(key) != 0; }
    const std::map<std::string, std::map<std::string, std::string>>& all() const { return texts_; }

private:
    std::map<std::string, std::map<std::string, std::string>> texts_;
};

} // namespace assetgen
