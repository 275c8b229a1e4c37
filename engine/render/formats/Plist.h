#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tk {

// One value of an XML property list. Dictionaries keep their keys in file order, so writing a
// tree back gives the same bytes every time.
class PlistValue {
public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Bool, Data };
    using Entry = std::pair<std::string, PlistValue>;

    PlistValue() = default;
    static PlistValue dict() { return PlistValue(Type::Dict); }
    static PlistValue array() { return PlistValue(Type::Array); }
    PlistValue(std::string s) : type_(Type::String), str_(std::move(s)) {}
    PlistValue(const char* s) : PlistValue(std::string(s)) {}
    PlistValue(int v) : type_(Type::Integer), int_(v) {}
    PlistValue(int64_t v) : type_(Type::Integer), int_(v) {}
    PlistValue(double v) : type_(Type::Real), real_(v) {}
    PlistValue(bool v) : type_(Type::Bool), bool_(v) {}
    static PlistValue data(std::vector<uint8_t> bytes);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Dictionaries: lookup (null when absent or not a dictionary) and ordered entries.
    const PlistValue* find(const std::string& key) const;
    // Inserts when absent; turns a Null value into a dictionary.
    PlistValue& operator[](const std::string& key);
    const std::vector<Entry>& entries() const { return entries_; }
    // Arrays.
    void push(PlistValue v);
    const std::vector<PlistValue>& items() const { return items_; }

    // Scalars, with the lenient conversions particle and sheet files need (numbers written as
    // strings, integers where reals are expected); the fallback when the value does not fit.
    std::string asString(const std::string& fallback = "") const;
    int64_t asInt(int64_t fallback = 0) const;
    double asReal(double fallback = 0) const;
    bool asBool(bool fallback = false) const;
    const std::vector<uint8_t>& asData() const { return data_; }

    // Shorthands for a dictionary member.
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    double getReal(const std::string& key, double fallback = 0) const;
    int64_t getInt(const std::string& key, int64_t fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;

private:
    explicit PlistValue(Type t) : type_(t) {}
    Type type_ = Type::Null;
    std::string str_;
    int64_t int_ = 0;
    double real_ = 0;
    bool bool_ = false;
    std::vector<uint8_t> data_;
    std::vector<Entry> entries_;
    std::vector<PlistValue> items_;
};

// Parses an XML property list (the root <plist> element holding one value). On failure returns
// nothing and errorOut says what and where.
std::optional<PlistValue> parsePlist(const std::string& xml, std::string& errorOut);
std::string writePlist(const PlistValue& root);

std::string base64Encode(const std::vector<uint8_t>& bytes);
// Skips whitespace; nothing when a character outside the alphabet or bad padding appears.
std::optional<std::vector<uint8_t>> base64Decode(const std::string& text);

} // namespace tk
