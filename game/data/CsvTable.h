#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A small comma-separated table as the content files are written: '#' starts a comment line, "[name]"
// starts a section, and the first line of every section names its columns. Fields are not quoted; lists
// inside a field are separated by spaces.
class CsvTable {
public:
    struct Row {
        int line = 0;
        std::vector<std::string> fields;
    };
    struct Section {
        std::vector<std::string> header;
        std::vector<Row> rows;
        // -1 when there is no such column
        int column(std::string_view name) const;
    };

    // False with "name:line: what" in error when a row does not match its header.
    bool parse(std::string_view text, const std::string& name, std::string& error);
    // The rows before any "[name]" line live in the section "".
    const Section* section(const std::string& name) const;
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::map<std::string, Section> sections_;
};
