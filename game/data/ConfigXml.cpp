#include "data/ConfigXml.h"

#include "data/SaveFile.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <tinyxml2.h>
#include <vector>

const std::string sAppName = "Tavok";
const char* const strElmArr[2] = {"ABCD", "BCDE"};
std::string dynamicPath;
std::unordered_map<std::string, std::string> dynaConf;
std::unique_ptr<tinyxml2::XMLDocument> pDynamicDoc;
tinyxml2::XMLElement* pDynamicRoot = nullptr;

bool ConfigXml::inited = false;
bool ConfigXml::updata = false;
bool ConfigXml::durable_ = true;
std::string ConfigXml::lastCorrupt_;

namespace {

constexpr const char* kRoot = "config";

struct Default {
    const char* element;
    const char* key;
    std::string value;
};

// The values a new save starts with, in the order they are written.
std::vector<Default> defaultValues() {
    auto& clock = tk::Clock::getInstance();
    char now[16];
    std::snprintf(now, sizeof now, "%u", static_cast<uint32_t>(clock.nowSeconds()));
    std::tm d = clock.localDate();
    char date[16];
    std::snprintf(date, sizeof date, "%d%02d%02d", d.tm_year, d.tm_mon + 1, d.tm_mday);
    std::string yesterday = std::to_string(std::atoi(date) - 1);
    return {
        {"ABCD", "III", now},       {"ABCD", "AAA", "1"},  {"ABCD", "CCC", "1"},  {"ABCD", "DDD", "0"},
        {"ABCD", "ADD", "1"},       {"ABCD", "FFF", "15"}, {"ABCD", "GGG", "15"}, {"ABCD", "KKK", "31"},
        {"ABCD", "UUU", yesterday}, {"BCDE", "FFFF", "1"},
    };
}

// Parses save text; null with a reason when it is not a usable save.
std::unique_ptr<tinyxml2::XMLDocument> parseSave(const std::string& text, std::string& why) {
    if (text.empty()) {
        why = "empty file";
        return nullptr;
    }
    auto doc = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        why = std::string("does not parse: ") + doc->ErrorStr();
        return nullptr;
    }
    auto* root = doc->RootElement();
    if (!root || std::string(root->Name()) != kRoot) {
        why = "no \"config\" root";
        return nullptr;
    }
    return doc;
}

std::string printDoc(const tinyxml2::XMLDocument& doc) {
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

tinyxml2::XMLElement* findElement(tinyxml2::XMLElement* root, const char* name) {
    for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        if (std::string(e->Name()) == name) return e;
    return nullptr;
}

std::string corruptStamp() {
    std::tm t = tk::Clock::getInstance().localDate();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

} // namespace

std::string ConfigXml::savePath() {
    return tk::FileUtils::getInstance().getWritablePath() + sAppName + "_config.xml";
}

int32_t ConfigXml::getProp(const char* element, const char* key) {
    std::string text = getStrProp(element, key);
    if (text.empty()) return 0;
    read(text);
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // "%u" time stamps come back as the signed number with the same 32 bits.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
}

std::string ConfigXml::getStrProp(const char* element, const char* key) {
    if (!inited) ConfigInit();
    if (updata) {
        updata = false;
        ConfigInit();
    }
    std::string lookup = key ? std::string(element) + "::" + key : std::string(element);
    auto it = dynaConf.find(lookup);
    return it == dynaConf.end() ? std::string() : it->second;
}

void ConfigXml::setProp(const char* element, const char* key, const std::string& value, bool raw) {
    std::string path = savePath();
    updata = true; // even a refused write makes the next read look at the file again
    auto text = SaveFile::read(path);
    if (!text) {
        tk::logError("save: cannot load " + path + "; " + element + "::" + key + " not written");
        return;
    }
    std::string why;
    auto doc = parseSave(*text, why);
    if (!doc) {
        tk::logError("save: " + path + " " + why + "; " + element + "::" + key + " not written");
        return;
    }
    if (auto* e = findElement(doc->RootElement(), element))
        e->SetAttribute(key, (raw ? value : save(value)).c_str());
    SaveFile::replace(path, printDoc(*doc), durable_, true);
}

std::string ConfigXml::save(const std::string& text) {
    std::string out = text;
    encodeWithNum(out);
    return out;
}

std::string ConfigXml::read(std::string& text) {
    decodeWithNum(text);
    return text;
}

void ConfigXml::encodeWithNum(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) + ((i ^ K) & 0xff));
}

void ConfigXml::decodeWithNum(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - ((i ^ K) & 0xff));
}

void ConfigXml::initXml() {
    for (const auto& d : defaultValues()) setProp(d.element, d.key, d.value, false);
}

void ConfigXml::precheck() {
    dynamicPath = savePath();
    if (SaveFile::exists(dynamicPath)) return;
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    auto* root = doc.NewElement(kRoot);
    doc.InsertEndChild(root);
    for (const char* name : strElmArr) root->InsertEndChild(doc.NewElement(name));
    if (!SaveFile::replace(dynamicPath, printDoc(doc), durable_, false)) return;
    initXml();
}

bool ConfigXml::ConfigInit() {
    precheck();
    auto doc = parseDoc(dynaConf, dynamicPath);
    if (!doc && SaveFile::exists(dynamicPath)) {
        std::string why;
        auto text = SaveFile::read(dynamicPath);
        if (!text)
            why = "cannot be read";
        else
            parseSave(*text, why);
        recoverDamaged(why);
        precheck();
        doc = parseDoc(dynaConf, dynamicPath);
    }
    pDynamicDoc = std::move(doc);
    pDynamicRoot = pDynamicDoc ? pDynamicDoc->RootElement() : nullptr;
    inited = true;
    return true;
}

std::unique_ptr<tinyxml2::XMLDocument> ConfigXml::parseDoc(std::unordered_map<std::string, std::string>& dict,
                                                           const std::string& path) {
    auto text = SaveFile::read(path);
    if (!text) return nullptr;
    std::string why;
    auto doc = parseSave(*text, why);
    if (!doc) return nullptr;
    for (auto* e = doc->RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        std::string name = e->Name();
        if (const char* t = e->GetText()) dict[name] = t;
        for (auto* a = e->FirstAttribute(); a; a = a->Next()) dict[name + "::" + a->Name()] = a->Value();
    }
    return doc;
}

void ConfigXml::recoverDamaged(const std::string& why) {
    auto aside = SaveFile::moveAside(dynamicPath, corruptStamp());
    if (!aside) {
        tk::logError("save: " + dynamicPath + " is damaged (" + why + ") and could not be moved aside");
        return;
    }
    lastCorrupt_ = *aside;
    tk::logError("save: " + dynamicPath + " is damaged (" + why + "); kept as " + *aside);
    std::string last = SaveFile::lastGoodPath(dynamicPath);
    if (!SaveFile::exists(last)) {
        tk::logInfo("save: no last good copy; starting a new save");
        return;
    }
    std::string lastWhy = "cannot be read";
    auto text = SaveFile::read(last);
    if (text && parseSave(*text, lastWhy)) {
        if (SaveFile::replace(dynamicPath, *text, durable_, false))
            tk::logInfo("save: restored " + dynamicPath + " from its last good copy");
        return;
    }
    // The copy is damaged too: keep it for inspection, out of the way of the next writes.
    auto lastAside = SaveFile::moveAside(last, corruptStamp());
    tk::logError("save: the last good copy " + last + " is damaged too (" + lastWhy + ")" +
                 (lastAside ? "; kept as " + *lastAside : std::string()) + "; starting a new save");
}

bool ConfigXml::repairDefaults() {
    std::string path = savePath();
    auto text = SaveFile::read(path);
    std::string why = "cannot be read";
    auto doc = text ? parseSave(*text, why) : nullptr;
    if (!doc) {
        tk::logError("save: cannot add the defaults to " + path + ": " + why);
        return false;
    }
    auto* root = doc->RootElement();
    for (const char* name : strElmArr)
        if (!findElement(root, name)) root->InsertEndChild(doc->NewElement(name));
    for (const auto& d : defaultValues()) {
        auto* e = findElement(root, d.element);
        bool isMarker = std::string(d.key) == "FFFF";
        if (isMarker || !e->Attribute(d.key)) e->SetAttribute(d.key, save(d.value).c_str());
    }
    updata = true;
    tk::logInfo("save: " + path + " had no defaults marker; added the missing defaults");
    return SaveFile::replace(path, printDoc(*doc), durable_, true);
}

void ConfigXml::reset() {
    inited = false;
    updata = false;
    dynaConf.clear();
    pDynamicDoc.reset();
    pDynamicRoot = nullptr;
    dynamicPath.clear();
    lastCorrupt_.clear();
}
