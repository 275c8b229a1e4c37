/*
 * Keeps the save as an XML document in memory, with maps beside it for fast lookup, and writes it
 * back as a whole. The first read or write loads it through ConfigInit and open, which fall back
 * on the last good copy or a new save when the file is missing or damaged. setProp changes
 * document and maps and sets updata; commit then writes the file. Once readOnly_ is set, changes
 * live in memory only. The maps point into the document, so both must be replaced together.
 */
#include "data/ConfigXml.h"

#include "data/SaveFile.h"
#include "data/SaveKeys.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>
#include <vector>

// Part of the save's file name: changing it makes savePath point elsewhere, and existing saves are
// no longer found.
const std::string sAppName = "Tavok";
// The elements a new save is created with. setProp ignores elements that do not exist, so a new
// one has to be listed here before values can be stored in it.
const char* const strElmArr[2] = {SaveKeys::kPlayer, SaveKeys::kMarker};
std::string dynamicPath;
// Values by lookup key, in the form the file holds them: still encoded unless they were stored
// raw.
std::unordered_map<std::string, std::string> dynaConf;
std::unique_ptr<tinyxml2::XMLDocument> pDynamicDoc;
tinyxml2::XMLElement* pDynamicRoot = nullptr;

bool ConfigXml::inited = false;
// True while the document holds changes the file does not have yet.
bool ConfigXml::updata = false;
bool ConfigXml::durable_ = true;
bool ConfigXml::readOnly_ = false;
int ConfigXml::retryWait_ = 0;
uint64_t ConfigXml::commits_ = 0;
std::string ConfigXml::lastCorrupt_;

namespace {

constexpr const char* kRoot = "config";
// Frame commits skipped after a failed one, so a full or failing disk is not hammered every frame.
constexpr int kRetryFrames = 60;

// The document's elements (the first of each name, where writes go) and attributes by lookup key.
std::unordered_map<std::string, tinyxml2::XMLElement*> gElements;
// These pointers belong to pDynamicDoc and die with it; adopt and reset clear them for that
// reason.
std::unordered_map<std::string, tinyxml2::XMLAttribute*> gAttributes;
// The file as this store last read or wrote it; anything else found there is not ours to keep.
std::optional<SaveFile::Identity> gWritten;
// Keeps commit from logging the read-only notice again on every call.
bool gToldReadOnly = false;

// The value is plain text; setProp encodes it on the way in.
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
    // tm_year counts from 1900, so 5 March 2024 gives 1240305 and the line below 1240304. On the
    // first of a month the result is no calendar date: 1240301 becomes 1240300.
    std::snprintf(date, sizeof date, "%d%02d%02d", d.tm_year, d.tm_mon + 1, d.tm_mday);
    std::string yesterday = std::to_string(std::atoi(date) - 1);
    using namespace SaveKeys;
    return {
        {kPlayer, kPowerStamp, now},      {kPlayer, kLevelMax, "1"}, {kPlayer, kStageCount, "1"},
        {kPlayer, kCoins, "0"},           {kPlayer, kLanguage, "1"}, {kPlayer, kPower, "15"},
        {kPlayer, kPowerMax, "15"},       {kPlayer, kMapLock, "31"}, {kPlayer, kLastDailyCheck, yesterday},
        {kMarker, kDefaultsWritten, "1"},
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
    // CStrSize counts the closing zero byte, which must not end up in the file.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

tinyxml2::XMLElement* findElement(tinyxml2::XMLElement* root, const char* name) {
    for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        if (std::string(e->Name()) == name) return e;
    return nullptr;
}

// Names a file set aside by local time: 5 March 2024, 14:07:09 gives 20240305-140709.
std::string corruptStamp() {
    std::tm t = tk::Clock::getInstance().localDate();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

// Element "a" with key "b" gives "a::b"; without a key the result is "a", which stands for the
// element's own text. adopt and parseDoc build the same form by hand, so the separator must match
// there.
std::string lookupKey(const char* element, const char* key) {
    std::string k = element;
    if (key) {
        k += "::";
        k += key;
    }
    return k;
}

// One file as found on disk.
struct Found {
    enum Kind { Good, Missing, Unreadable, Damaged } kind = Missing;
    std::unique_ptr<tinyxml2::XMLDocument> doc;
    std::string text;
    std::string why;
    // Good, and it holds the player data element.
    bool hasPlayerData() const { return kind == Good && findElement(doc->RootElement(), SaveKeys::kPlayer); }
};

// A read that fails is tried again: one failed read is no proof that the file is damaged.
Found look(const std::string& path) {
    Found f;
    int error = 0;
    for (int i = 0; i < ConfigXml::kReadTries; ++i) {
        auto text = SaveFile::read(path, &error);
        // A file that does not exist is a plain answer, not a failure, so it is reported as
        // Missing without further tries.
        if (!text && error == ENOENT) return f;
        if (!text) continue;
        f.text = std::move(*text);
        // Text that was read but does not parse is not read again; only failed reads use up the
        // tries.
        f.doc = parseSave(f.text, f.why);
        f.kind = f.doc ? Found::Good : Found::Damaged;
        return f;
    }
    f.kind = Found::Unreadable;
    f.why = std::strerror(error);
    return f;
}

} // namespace

std::string ConfigXml::savePath() {
    return tk::FileUtils::getInstance().getWritablePath() + sAppName + "_config.xml";
}

// Decodes the text and fits it into 32 bits: 3000000000 comes back as -1294967296, while
// 5000000000 is cut to 2147483647. A missing key, an empty value and text without a leading number
// all give 0.
int32_t ConfigXml::getProp(const char* element, const char* key) {
    std::string text = getStrProp(element, key);
    if (text.empty()) return 0;
    read(text);
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // A number no 32-bit value can hold reads as the nearest end, so it is still huge or tiny.
    if (v > static_cast<long long>(UINT32_MAX)) return INT32_MAX;
    if (v < static_cast<long long>(INT32_MIN)) return INT32_MIN;
    // "%u" time stamps come back as the signed number with the same 32 bits.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
}

// Returns the text as stored, so a value written with raw false comes back encoded; getProp
// decodes its own copy.
std::string ConfigXml::getStrProp(const char* element, const char* key) {
    if (!inited) ConfigInit();
    auto it = dynaConf.find(lookupKey(element, key));
    return it == dynaConf.end() ? std::string() : it->second;
}

void ConfigXml::setProp(const char* element, const char* key, const std::string& value, bool raw) {
    if (!inited) ConfigInit();
    std::string text = raw ? value : save(value);
    std::string lookup = lookupKey(element, key);
    if (auto a = gAttributes.find(lookup); a != gAttributes.end()) {
        std::string& held = dynaConf[lookup];
        // An unchanged value does not set updata, so storing the same thing again causes no file
        // write.
        if (held == text) return;
        a->second->SetAttribute(text.c_str());
        held = std::move(text);
        updata = true;
        return;
    }
    auto e = gElements.find(element);
    if (e == gElements.end()) return; // no such element: the save stays as it is
    // A new key goes after the element's existing attributes.
    e->second->SetAttribute(key, text.c_str());
    // Remembered so that the next write of this key takes the short way above. FindAttribute hands
    // out a const pointer, hence the cast.
    gAttributes[lookup] = const_cast<tinyxml2::XMLAttribute*>(e->second->FindAttribute(key));
    dynaConf[lookup] = std::move(text);
    updata = true;
}

// True means nothing is left to write. After a failed write the next 60 calls without force return
// false and only count down; the 61st tries again. A forced call skips the wait, but not the
// read-only rule.
bool ConfigXml::commit(bool force) {
    if (!inited || !updata) return true;
    if (readOnly_) {
        if (!gToldReadOnly)
            tk::logError("save: " + dynamicPath +
                         " could not be read at start; this session's changes are kept "
                         "in memory only and the file is left as it is");
        gToldReadOnly = true;
        return false;
    }
    if (!force && retryWait_ > 0) {
        --retryWait_;
        return false;
    }
    if (writeOut(true)) {
        retryWait_ = 0;
        return true;
    }
    retryWait_ = kRetryFrames;
    return false;
}

bool ConfigXml::writeOut(bool keepPrevious) {
    // Only the file this store wrote or read is worth keeping as the last good copy.
    bool keep = keepPrevious && gWritten && SaveFile::identity(dynamicPath) == gWritten;
    // On failure updata stays set, so a later commit still knows there is something to write.
    if (!SaveFile::replace(dynamicPath, printDoc(*pDynamicDoc), durable_, keep)) return false;
    ++commits_;
    // Taken after the write, so the next call can recognise the file as its own and keep it as the
    // last good copy.
    gWritten = SaveFile::identity(dynamicPath);
    updata = false;
    return true;
}

std::string ConfigXml::save(const std::string& text) {
    std::string out = text;
    encodeWithNum(out);
    return out;
}

// Decodes the argument in place as well as returning it; getProp relies on the changed argument.
std::string ConfigXml::read(std::string& text) {
    decodeWithNum(text);
    return text;
}

// Shifts each byte by an amount that depends on its position, wrapping at 256: byte 250 with a
// shift of 10 becomes 4. decodeWithNum takes the same amount off, 4 back to 250, so the two must
// change together, and any change makes existing saves read wrongly.
void ConfigXml::encodeWithNum(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) + ((i ^ K) & 0xff));
}

void ConfigXml::decodeWithNum(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - ((i ^ K) & 0xff));
}

// Needs the elements in place already, since setProp drops values whose element is unknown.
void ConfigXml::initXml() {
    for (const auto& d : defaultValues()) setProp(d.element, d.key, d.value, false);
}

void ConfigXml::precheck() {
    dynamicPath = savePath();
}

bool ConfigXml::ConfigInit() {
    if (inited) return true;
    precheck();
    // Set before open: a new save is filled through setProp, which would otherwise call ConfigInit
    // again and never get to the end.
    inited = true;
    open();
    return true;
}

// Takes over a parsed document and indexes it. Replacing the old document frees it, so the pointer
// maps are emptied before they are filled from the new one. It expects a document with a root
// element, as parseSave and startFresh provide.
void ConfigXml::adopt(std::unique_ptr<tinyxml2::XMLDocument> doc) {
    pDynamicDoc = std::move(doc);
    pDynamicRoot = pDynamicDoc->RootElement();
    gElements.clear();
    gAttributes.clear();
    for (auto* e = pDynamicRoot->FirstChildElement(); e; e = e->NextSiblingElement()) {
        std::string name = e->Name();
        // emplace leaves an existing entry alone, so the first element of a name stays the one
        // that setProp writes to.
        bool first = gElements.emplace(name, e).second;
        if (const char* t = e->GetText()) dynaConf[name] = t;
        for (auto* a = e->FirstAttribute(); a; a = a->Next()) {
            std::string k = name + "::" + a->Name();
            dynaConf[k] = a->Value();
            if (first) gAttributes[k] = const_cast<tinyxml2::XMLAttribute*>(a);
        }
    }
}

void ConfigXml::startFresh() {
    auto doc = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    doc->InsertEndChild(doc->NewDeclaration());
    auto* root = doc->NewElement(kRoot);
    doc->InsertEndChild(root);
    for (const char* name : strElmArr) root->InsertEndChild(doc->NewElement(name));
    // Must come before initXml, which finds the new elements through the maps filled here.
    adopt(std::move(doc));
    initXml();
}

void ConfigXml::open() {
    // A file that parses but lacks the player element counts as damaged only if the last good copy
    // has that element. If neither has it, the file is adopted as it is.
    Found f = look(dynamicPath);
    if (f.kind == Found::Good && !f.hasPlayerData() &&
        look(SaveFile::lastGoodPath(dynamicPath)).hasPlayerData()) {
        f.kind = Found::Damaged;
        f.why = "no \"ABCD\" element";
    }
    switch (f.kind) {
    case Found::Good:
        adopt(std::move(f.doc));
        gWritten = SaveFile::identity(dynamicPath);
        return;
    case Found::Unreadable:
        // Not damage: the file may be fine once the device is. Keep it and never write over it.
        readOnly_ = true;
        tk::logError("save: " + dynamicPath + " cannot be read (" + f.why + ") after " +
                     std::to_string(kReadTries) +
                     " tries; it is kept as it is and nothing is saved this session");
        if (Found last = look(SaveFile::lastGoodPath(dynamicPath)); last.hasPlayerData()) {
            adopt(std::move(last.doc));
            tk::logInfo("save: playing on from the last good copy, in memory only");
        } else {
            startFresh();
        }
        // startFresh marks its defaults as changes; they are not to be written. Later changes set
        // the flag again, and commit turns them away because of readOnly_.
        updata = false;
        return;
    case Found::Damaged:
        if (auto aside = SaveFile::moveAside(dynamicPath, corruptStamp())) {
            lastCorrupt_ = *aside;
            tk::logError("save: " + dynamicPath + " is damaged (" + f.why + "); kept as " + *aside);
        } else {
            // It stays where it is: play on in memory rather than write over it.
            tk::logError("save: " + dynamicPath + " is damaged (" + f.why + ") and could not be moved aside");
            // restoreOrStartFresh still runs after this, but skips its file writes when it sees
            // the flag.
            readOnly_ = true;
        }
        break;
    case Found::Missing:
        break;
    }
    restoreOrStartFresh();
}

// Returns true if the last good copy was adopted and false if a new save was started, whether or
// not anything reached the disk.
bool ConfigXml::restoreOrStartFresh() {
    std::string last = SaveFile::lastGoodPath(dynamicPath);
    Found copy = look(last);
    if (copy.hasPlayerData()) {
        adopt(std::move(copy.doc));
        // Set before the write is tried: if that fails or is not allowed, the restored data still
        // counts as unwritten.
        updata = true;
        // Writes the copy's own text rather than printing the document again, and passes false so
        // that the file being replaced is not kept as the last good copy.
        if (!readOnly_ && SaveFile::replace(dynamicPath, copy.text, durable_, false)) {
            ++commits_;
            gWritten = SaveFile::identity(dynamicPath);
            updata = false;
            tk::logInfo("save: restored " + dynamicPath + " from its last good copy");
        }
        return true;
    }
    if (copy.kind == Found::Unreadable) {
        // The player's progress may be in it: start in memory, and write nothing that could replace it.
        readOnly_ = true;
        tk::logError("save: the last good copy " + last + " cannot be read (" + copy.why +
                     "); playing on in memory and saving nothing this session");
        startFresh();
        updata = false;
        return false;
    }
    if (copy.kind != Found::Missing) {
        // The copy is damaged too: keep it for inspection, out of the way of the next writes.
        if (copy.kind == Found::Good) copy.why = "no \"ABCD\" element";
        auto lastAside = SaveFile::moveAside(last, corruptStamp());
        tk::logError("save: the last good copy " + last + " is damaged too (" + copy.why + ")" +
                     (lastAside ? "; kept as " + *lastAside : std::string()));
        // A damaged copy that could not be moved would be replaced by later writes, so saving
        // stops for this session.
        if (!lastAside) readOnly_ = true;
    }
    tk::logInfo("save: no save and no last good copy; starting a new save");
    startFresh();
    // There is no earlier file worth keeping. If this write fails, updata is still set from the
    // defaults and commit tries again.
    if (!readOnly_) writeOut(false);
    return false;
}

// Reads another save into the caller's map without touching this store. Values stay encoded, and
// entries already in the map are overwritten or left, not cleared. Null means the file could not
// be read or is no usable save; the map is then unchanged.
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

// Adds what is missing and keeps existing player values; the marker alone is set in any case.
// Elements come first, because setProp would ignore defaults whose element does not exist yet.
bool ConfigXml::repairDefaults() {
    if (!inited) ConfigInit();
    bool added = false;
    for (const char* name : strElmArr)
        if (!gElements.count(name)) {
            gElements[name] = pDynamicRoot->InsertEndChild(pDynamicDoc->NewElement(name))->ToElement();
            added = true;
        }
    for (const auto& d : defaultValues()) {
        bool isMarker = std::string(d.key) == SaveKeys::kDefaultsWritten;
        if (isMarker || !gAttributes.count(lookupKey(d.element, d.key)))
            setProp(d.element, d.key, d.value, false);
    }
    // Inserting an element bypasses setProp, so the change has to be flagged here.
    if (added) updata = true;
    tk::logInfo("save: " + dynamicPath + " had no defaults marker; added the missing defaults");
    return flush();
}

void ConfigXml::reset() {
    // Pending changes are written while document and path still exist; everything after this line
    // throws them away. With inited false, the next read or write loads the save from disk again.
    if (inited) commit(true);
    inited = false;
    updata = false;
    readOnly_ = false;
    retryWait_ = 0;
    gToldReadOnly = false;
    dynaConf.clear();
    gElements.clear();
    gAttributes.clear();
    gWritten.reset();
    pDynamicDoc.reset();
    pDynamicRoot = nullptr;
    dynamicPath.clear();
    lastCorrupt_.clear();
}
