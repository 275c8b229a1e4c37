/*
 * Turns CSV text into named sections of header and rows. parse walks the text line by line, with
 * one pointer marking the section that receives the next line; trim and split cut each line into
 * fields. Results are looked up afterwards through section and column, and those pointers hold
 * only until the next parse.
 */
#include "data/CsvTable.h"

namespace {

// Dropping '\r' as well makes files with Windows line ends read the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Always gives at least one field, and empty ones are kept: "a,,b" gives three, and a trailing
// comma adds an empty last one.
std::vector<std::string> split(std::string_view line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        out.emplace_back(trim(
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

} // namespace

int CsvTable::Section::column(std::string_view name) const {
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return int(i);
    return -1;
}

bool CsvTable::parse(std::string_view text, const std::string& name, std::string& error) {
    name_ = name;
    sections_.clear();
    // The pointer stays good while sections are added, because a std::map does not move its
    // elements.
    Section* current = &sections_[""];
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line =
            trim(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        pos = end == std::string_view::npos ? text.size() : end + 1;
        // Blank and comment lines count too, so reported numbers match the file as an editor shows
        // it.
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // The length test refuses "[]", whose empty name would clash with the unnamed section.
            if (line.back() != ']' || line.size() < 3) {
                error = name + ":" + std::to_string(lineNo) + ": bad section line";
                return false;
            }
            std::string section(line.substr(1, line.size() - 2));
            if (sections_.count(section)) {
                error = name + ":" + std::to_string(lineNo) + ": section [" + section + "] given twice";
                return false;
            }
            current = &sections_[section];
            continue;
        }
        std::vector<std::string> fields = split(line);
        if (current->header.empty()) {
            current->header = std::move(fields);
            continue;
        }
        if (fields.size() != current->header.size()) {
            error = name + ":" + std::to_string(lineNo) + ": " + std::to_string(fields.size()) +
                    " fields, the header names " + std::to_string(current->header.size());
            return false;
        }
        current->rows.push_back({lineNo, std::move(fields)});
    }
    return true;
}

const CsvTable::Section* CsvTable::section(const std::string& name) const {
    auto it = sections_.find(name);
    // A section without a header line counts as absent, including the unnamed one that parse
    // creates up front.
    return it == sections_.end() || it->second.header.empty() ? nullptr : &it->second;
}
