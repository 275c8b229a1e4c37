#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

// The app name; the save file is named after it and the window shows it.
extern const std::string sAppName;
// The two elements under "config": "ABCD" holds the player data, "BCDE" the defaults marker.
extern const char* const strElmArr[2];
// Full path of the save file, rebuilt at every (re)initialisation.
extern std::string dynamicPath;
// Every element text and attribute of the last parse ("ELEM::key" or "ELEM"); values still scrambled.
// A re-parse adds and overwrites but never clears it.
extern std::unordered_map<std::string, std::string> dynaConf;
extern std::unique_ptr<tinyxml2::XMLDocument> pDynamicDoc;
extern tinyxml2::XMLElement* pDynamicRoot;

// The save store: one XML file in the writable directory, one attribute per value, each value
// scrambled. Every write rewrites the whole file at once (crash-safe), and the next read re-parses.
// A damaged file is moved aside and replaced by the last good copy or by a fresh save.
class ConfigXml {
public:
    static bool inited;
    static bool updata; // stale: a write happened since the last parse

    // Reads: 0 (or empty text) for anything absent. getStrProp returns the scrambled text.
    static int32_t getProp(const char* element, const char* key);
    static std::string getStrProp(const char* element, const char* key);
    // Writes one value (scrambled unless raw) with a full load, change and save of the file.
    static void setProp(const char* element, const char* key, const std::string& value, bool raw);

    // Byte i moves by (i XOR K); both keep the length.
    static std::string save(const std::string& text);
    static std::string read(std::string& text);
    static void encodeWithNum(std::string& text);
    static void decodeWithNum(std::string& text);

    static void initXml();
    static void precheck();
    static bool ConfigInit();
    // Null when nothing could be read, the text does not parse or its root is not "config".
    static std::unique_ptr<tinyxml2::XMLDocument> parseDoc(std::unordered_map<std::string, std::string>& dict,
                                                           const std::string& path);

    // A save without the defaults marker gets the defaults of initXml for the keys it lacks (and any
    // missing element) plus the marker, in one write. False when the file could not be written.
    static bool repairDefaults();

    // Start over: forget every parse, so the next read initialises from the current writable directory.
    static void reset();
    // Syncing to disk on every write; only benchmarks turn it off.
    static void setDurable(bool durable) { durable_ = durable; }
    static bool isDurable() { return durable_; }
    // Where the last damaged file was moved, empty when none was found in this process.
    static const std::string& lastCorruptPath() { return lastCorrupt_; }

    static constexpr int K = 7;

private:
    static std::string savePath();
    static void recoverDamaged(const std::string& why);
    static bool durable_;
    static std::string lastCorrupt_;
};
