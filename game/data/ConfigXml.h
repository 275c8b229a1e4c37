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
// Every element text and attribute of the save ("ELEM::key" or "ELEM"); values still scrambled.
// It always matches the document in memory.
extern std::unordered_map<std::string, std::string> dynaConf;
extern std::unique_ptr<tinyxml2::XMLDocument> pDynamicDoc;
extern tinyxml2::XMLElement* pDynamicRoot;

// The save store: one XML file in the writable directory, one attribute per value, each value
// scrambled. The file is read once; reads and writes then work on the document in memory, and
// commit() writes it out whole and crash-safe (the game commits once at the end of every frame
// that changed something, and at once on every way out). A damaged or missing file is replaced by
// its last good copy; a fresh save starts only when there is none. A file that cannot be read is
// left alone: the game plays on in memory without writing over it.
class ConfigXml {
public:
    static bool inited;
    static bool updata; // changes made in memory and not committed yet

    // Reads: 0 (or empty text) for anything absent. getStrProp returns the scrambled text.
    static int32_t getProp(const char* element, const char* key);
    static std::string getStrProp(const char* element, const char* key);
    // Changes one value (scrambled unless raw) in memory; nothing at all when it is unchanged.
    static void setProp(const char* element, const char* key, const std::string& value, bool raw);
    // Writes the document out when something changed since the last commit: temp file, sync,
    // last-good link, rename, directory sync. False when changes are left unwritten. After a
    // failure, frame commits wait a little before trying again; a forced commit always tries.
    static bool commit(bool force = false);
    // The same, always trying: for the lifecycle's ways out (background, exit, quit).
    static bool flush() { return commit(true); }

    // Byte i moves by (i XOR K); both keep the length.
    static std::string save(const std::string& text);
    static std::string read(std::string& text);
    static void encodeWithNum(std::string& text);
    static void decodeWithNum(std::string& text);

    static void initXml();
    static void precheck();
    // Opens the store: reads the file once, recovering or creating it as needed.
    static bool ConfigInit();
    // Null when nothing could be read, the text does not parse or its root is not "config".
    static std::unique_ptr<tinyxml2::XMLDocument> parseDoc(std::unordered_map<std::string, std::string>& dict,
                                                           const std::string& path);

    // A save without the defaults marker gets the defaults of initXml for the keys it lacks (and any
    // missing element) plus the marker, committed at once. False when the file could not be written.
    static bool repairDefaults();

    // Closes the store: commits what is pending and forgets everything, so the next read opens the
    // save again from the current writable directory.
    static void reset();
    // Syncing to disk on every commit; only benchmarks turn it off.
    static void setDurable(bool durable) { durable_ = durable; }
    static bool isDurable() { return durable_; }
    // True when the save could not be read: the game plays on but never writes over the file.
    static bool isReadOnly() { return readOnly_; }
    // Durable commits written since the process started (benchmarks count them).
    static uint64_t commitCount() { return commits_; }
    // Where the last damaged file was moved, empty when none was found in this process.
    static const std::string& lastCorruptPath() { return lastCorrupt_; }

    static constexpr int K = 7;
    // Reads of a save that fails to read before it is taken as unreadable.
    static constexpr int kReadTries = 3;

private:
    static std::string savePath();
    static void open();
    static bool restoreOrStartFresh();
    static void adopt(std::unique_ptr<tinyxml2::XMLDocument> doc);
    static void startFresh();
    static bool writeOut(bool keepPrevious);
    static bool durable_;
    static bool readOnly_;
    static int retryWait_;
    static uint64_t commits_;
    static std::string lastCorrupt_;
};
