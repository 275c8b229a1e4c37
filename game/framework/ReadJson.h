#pragma once
#include <memory>
#include <string>

// Localized texts by key from "language_.json" (found through the search paths): an array of
// objects, each with a string "id" and one string per language code. A missing or broken file
// leaves an empty document, so every lookup gives empty text.
class ReadJson {
public:
    // Loads the file on the first call.
    static ReadJson* getInstance();
    // Forgets the document; the next getInstance reads the file again (tests, starting over).
    static void reset();

    // Language index of the player state to code: 0 "en", 1 "zh-rCN", 21 "zh-rTW", 9 "ja", any
    // other "en".
    static const char* languageCode(int language);
    // The index itself when it is one of the four, else English's 0: the pictures' "%d" must name a
    // language that has pictures, as the texts fall back to English.
    static int knownLanguage(int language);

    // The current language's text for `key`; empty when the key or that language is missing.
    std::string getStringByKey(const std::string& key) const;
    std::string getStringByKey(const std::string& key, int language) const;
    bool isLoaded() const;

    ~ReadJson();

private:
    ReadJson();
    void load();
    struct Doc;
    std::unique_ptr<Doc> doc_;
};
