/*
 * Turns XML property lists into PlistValue trees and back, with a base64 codec for the binary
 * values. parsePlist lets tinyxml2 build the document, then readValue walks it recursively; the
 * first error stops the walk and reaches the caller through errorOut. writePlist runs the other
 * way: writeValue adds elements to a document that is printed at the end. The scalar conversions
 * leave the tree unchanged: they read the field that type_ selects and give the fallback where no
 * conversion fits.
 */
#include "engine/render/formats/Plist.h"
#include "engine/base/Concat.h"
#include <charconv>
#include <cstdlib>
#include <limits>
#include <tinyxml2.h>

namespace tk {

PlistValue PlistValue::data(std::vector<uint8_t> bytes) {
    PlistValue v(Type::Data);
    v.data_ = std::move(bytes);
    return v;
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dict) return nullptr;
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

// A new key goes to the end with a Null value for the caller to assign. The returned reference is
// good only until the next insertion, as entries_ may reallocate.
PlistValue& PlistValue::operator[](const std::string& key) {
    if (type_ == Type::Null) type_ = Type::Dict;
    for (auto& e : entries_)
        if (e.first == key) return e.second;
    entries_.emplace_back(key, PlistValue());
    return entries_.back().second;
}

void PlistValue::push(PlistValue v) {
    if (type_ == Type::Null) type_ = Type::Array;
    items_.push_back(std::move(v));
}

namespace {

// Shortest text that reads back as the same double: 0.1 gives "0.1" and 2.0 gives "2". to_chars
// writes no terminator, so the length comes from r.ptr.
std::string formatReal(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Accepts one number with whitespace around it and nothing else: " 1.5 " gives 1.5, "1.5px" gives
// nothing.
std::optional<double> parseReal(const std::string& s) {
    const char* b = s.c_str();
    while (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r') ++b;
    // strtod returns 0 for text without a number and leaves end at its start, so blank text would
    // pass for 0 without this check.
    if (!*b) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(b, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end) return std::nullopt;
    return v;
}

// Toward zero, saturating at the ends of int64; NaN gives the fallback.
int64_t realToInt(double r, int64_t fallback) {
    if (r != r) return fallback;
    // Converting a double outside int64 is undefined behaviour; the limit lies a little inside
    // 2^63, about 9.223e18, so the cast below stays in range.
    if (r >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return int64_t(r);
}
} // namespace

std::string PlistValue::asString(const std::string& fallback) const {
    switch (type_) {
    case Type::String:
        return str_;
    case Type::Integer:
        return std::to_string(int_);
    case Type::Real:
        return formatReal(real_);
    case Type::Bool:
        return bool_ ? "true" : "false";
    default:
        return fallback;
    }
}

int64_t PlistValue::asInt(int64_t fallback) const {
    switch (type_) {
    case Type::Integer:
        return int_;
    case Type::Real:
        return realToInt(real_, fallback);
    case Type::Bool:
        return bool_ ? 1 : 0;
    // Text goes through a double and is cut toward zero: "3.9" gives 3, "-3.9" gives -3, "abc" the
    // fallback.
    case Type::String: {
        auto r = parseReal(str_);
        return r ? realToInt(*r, fallback) : fallback;
    }
    default:
        return fallback;
    }
}

double PlistValue::asReal(double fallback) const {
    switch (type_) {
    case Type::Integer:
        return double(int_);
    case Type::Real:
        return real_;
    case Type::Bool:
        return bool_ ? 1 : 0;
    case Type::String:
        return parseReal(str_).value_or(fallback);
    default:
        return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
    case Type::Bool:
        return bool_;
    case Type::Integer:
        return int_ != 0;
    case Type::Real:
        return real_ != 0;
    case Type::String:
        if (str_ == "true" || str_ == "YES" || str_ == "1") return true;
        if (str_ == "false" || str_ == "NO" || str_ == "0") return false;
        return fallback;
    default:
        return fallback;
    }
}

// The fallback covers both an absent key and a value that asString cannot convert, such as a
// nested dictionary; the getters below work alike.
std::string PlistValue::getString(const std::string& key, const std::string& fallback) const {
    auto* v = find(key);
    return v ? v->asString(fallback) : fallback;
}
double PlistValue::getReal(const std::string& key, double fallback) const {
    auto* v = find(key);
    return v ? v->asReal(fallback) : fallback;
}
int64_t PlistValue::getInt(const std::string& key, int64_t fallback) const {
    auto* v = find(key);
    return v ? v->asInt(fallback) : fallback;
}
bool PlistValue::getBool(const std::string& key, bool fallback) const {
    auto* v = find(key);
    return v ? v->asBool(fallback) : fallback;
}

// ---- base64

namespace {
// The position in this table is the 6-bit value; b64Index is its inverse, so the two must change
// together.
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int b64Index(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit indices from the top: "Man" is 0x4d616e,
        // indices 19, 22, 5 and 46, written "TWFu".
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kB64[v >> 18], out += kB64[(v >> 12) & 63], out += kB64[(v >> 6) & 63], out += kB64[v & 63];
    }
    // One or two bytes left over: the missing low bits are zero and '=' fills the group, so "M"
    // gives "TQ==" and "Ma" gives "TWE=".
    if (i + 1 == bytes.size()) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        out += kB64[v >> 18], out += kB64[(v >> 12) & 63], out += "==";
    } else if (i + 2 == bytes.size()) {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
        out += kB64[v >> 18], out += kB64[(v >> 12) & 63], out += kB64[(v >> 6) & 63], out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> base64Decode(const std::string& text) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0, pad = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++pad;
            continue;
        }
        if (pad) return std::nullopt; // data after padding
        int v = b64Index(c);
        if (v < 0) return std::nullopt;
        // acc holds the bits not yet written out. For "TQ==" the values 19 and 16 make 1232 in 12
        // bits; the top 8 give 77, 'M', and 4 zero bits stay behind.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    // Six bits left mean a lone last character, too little for a byte. Two or four left are the
    // tail of a short group, accepted with or without its '='.
    if (pad > 2 || bits >= 6) return std::nullopt;
    return out;
}

// ---- XML

namespace {

using tinyxml2::XMLElement;

std::string where(const XMLElement* e) {
    return concat("<", e->Name(), "> at line ", std::to_string(e->GetLineNum()));
}

// Builds the value for one element, recursing with depth + 1 into containers. On failure err names
// the element where reading stopped, and the outer calls pass the empty result on.
std::optional<PlistValue> readValue(const XMLElement* e, std::string& err, int depth) {
    // Deep nesting in a hostile file must not overflow the stack.
    if (depth > 64) {
        err = "nesting too deep at " + where(e);
        return std::nullopt;
    }
    std::string name = e->Name();
    // GetText gives null for an empty element, so an empty string element becomes an empty text,
    // while an empty integer or real fails below.
    const char* text = e->GetText();
    std::string t = text ? text : "";
    if (name == "dict") {
        PlistValue d = PlistValue::dict();
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (std::string(c->Name()) != "key") {
                err = "expected <key> in <dict>, found " + where(c);
                return std::nullopt;
            }
            const char* k = c->GetText();
            auto* v = c->NextSiblingElement();
            if (!v) {
                err = "key '" + std::string(k ? k : "") + "' has no value, " + where(c);
                return std::nullopt;
            }
            auto val = readValue(v, err, depth + 1);
            if (!val) return std::nullopt;
            // A repeated key overwrites the earlier value but keeps its first place in the order.
            d[k ? k : ""] = std::move(*val);
            // Step over the value just read, so the loop's own step lands on the next key.
            c = v;
        }
        return d;
    }
    if (name == "array") {
        PlistValue a = PlistValue::array();
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            auto val = readValue(c, err, depth + 1);
            if (!val) return std::nullopt;
            a.push(std::move(*val));
        }
        return a;
    }
    if (name == "string" || name == "date") return PlistValue(t);
    if (name == "true") return PlistValue(true);
    if (name == "false") return PlistValue(false);
    if (name == "integer") {
        int64_t v = 0;
        // from_chars takes neither leading whitespace nor a plus sign, so both are skipped by
        // hand: " +42 " gives 42. A value beyond int64 sets r.ec and is an error, not a clamp.
        const char* b = t.data();
        const char* end = t.data() + t.size();
        while (b < end && (*b == ' ' || *b == '\n' || *b == '\t' || *b == '\r')) ++b;
        if (b < end && *b == '+') ++b;
        auto r = std::from_chars(b, end, v);
        const char* rest = r.ptr;
        while (rest < end && (*rest == ' ' || *rest == '\n' || *rest == '\t' || *rest == '\r')) ++rest;
        if (r.ec != std::errc() || r.ptr == b || rest != end) {
            err = "bad integer '" + t + "' in " + where(e);
            return std::nullopt;
        }
        return PlistValue(v);
    }
    if (name == "real") {
        auto v = parseReal(t);
        if (!v) {
            err = "bad real '" + t + "' in " + where(e);
            return std::nullopt;
        }
        return PlistValue(*v);
    }
    if (name == "data") {
        auto bytes = base64Decode(t);
        if (!bytes) {
            err = "bad base64 in " + where(e);
            return std::nullopt;
        }
        return PlistValue::data(std::move(*bytes));
    }
    err = "unknown element " + where(e);
    return std::nullopt;
}

void writeValue(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const PlistValue& v) {
    // doc owns the new element, which goes under parent at once, so children added later through
    // the returned pointer are already in the document. Null text leaves the element empty.
    auto add = [&](const char* name, const std::string* text) {
        auto* e = doc.NewElement(name);
        if (text) e->SetText(text->c_str());
        parent->InsertEndChild(e);
        return e;
    };
    switch (v.type()) {
    case PlistValue::Type::Dict: {
        auto* e = add("dict", nullptr);
        for (auto& [k, val] : v.entries()) {
            auto* ke = doc.NewElement("key");
            ke->SetText(k.c_str());
            e->InsertEndChild(ke);
            writeValue(doc, e, val);
        }
        break;
    }
    case PlistValue::Type::Array: {
        auto* e = add("array", nullptr);
        for (auto& val : v.items()) writeValue(doc, e, val);
        break;
    }
    case PlistValue::Type::String: {
        std::string s = v.asString();
        add("string", &s);
        break;
    }
    case PlistValue::Type::Integer: {
        std::string s = std::to_string(v.asInt());
        add("integer", &s);
        break;
    }
    case PlistValue::Type::Real: {
        std::string s = formatReal(v.asReal());
        add("real", &s);
        break;
    }
    case PlistValue::Type::Bool:
        add(v.asBool() ? "true" : "false", nullptr);
        break;
    case PlistValue::Type::Data: {
        std::string s = base64Encode(v.asData());
        add("data", &s);
        break;
    }
    case PlistValue::Type::Null:
        // An empty string element stands in, so a Null reads back as an empty String.
        add("string", nullptr);
        break; // plists have no null
    }
}

} // namespace

std::optional<PlistValue> parsePlist(const std::string& xml, std::string& errorOut) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        errorOut = std::string("XML error: ") + (doc.ErrorStr() ? doc.ErrorStr() : "unknown");
        return std::nullopt;
    }
    auto* root = doc.RootElement();
    if (!root || std::string(root->Name()) != "plist") {
        errorOut = "root element is not <plist>";
        return std::nullopt;
    }
    // Just the first child is read; later siblings under the root are passed over.
    auto* first = root->FirstChildElement();
    if (!first) {
        errorOut = "<plist> holds no value";
        return std::nullopt;
    }
    return readValue(first, errorOut, 0);
}

std::string writePlist(const PlistValue& root) {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    doc.InsertEndChild(doc.NewUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\""));
    auto* plist = doc.NewElement("plist");
    plist->SetAttribute("version", "1.0");
    doc.InsertEndChild(plist);
    writeValue(doc, plist, root);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the terminating zero, which must not end up in the string.
    return std::string(printer.CStr(), printer.CStrSize() > 0 ? size_t(printer.CStrSize() - 1) : 0);
}

} // namespace tk
