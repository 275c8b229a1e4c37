#pragma once
#include "game/GameTestFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <tinyxml2.h>
#include <utility>
#include <vector>

// The save code's tests: a fresh, empty save directory and a fixed clock, with helpers that read the
// save file as it lies on disk.
class SaveDirFixture : public GameTestFixture {
protected:
    // The game always reads before it writes; a write to a save that does not exist yet is dropped.
    static void openSave() { ConfigXml::getProp("ABCD", "AAA"); }
    static void spit(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Attribute names and raw (scrambled) values of one element of the save, in file order.
    std::vector<std::pair<std::string, std::string>> attributes(const char* element) const {
        tinyxml2::XMLDocument doc;
        std::string text = slurp(savePath());
        EXPECT_EQ(doc.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS) << text;
        std::vector<std::pair<std::string, std::string>> out;
        auto* root = doc.RootElement();
        if (!root) return out;
        auto* e = root->FirstChildElement(element);
        if (!e) return out;
        for (auto* a = e->FirstAttribute(); a; a = a->Next()) out.emplace_back(a->Name(), a->Value());
        return out;
    }
    std::vector<std::string> keys(const char* element) const {
        std::vector<std::string> out;
        for (auto& [k, v] : attributes(element)) out.push_back(k);
        return out;
    }
    // Files in the save directory whose names contain part.
    std::vector<std::string> filesContaining(const std::string& part) const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find(part) != std::string::npos)
                out.push_back(e.path().string());
        return out;
    }
    static int64_t epochOf(const char* localTime) {
        int64_t e = 0;
        EXPECT_TRUE(tk::Clock::parseLocalTime(localTime, e));
        return e;
    }
};
