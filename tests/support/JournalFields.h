// The run journal as tests read it: its lines, and each line's tab-separated fields without
// its time.
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::vector<std::vector<std::string>> JournalFields(const std::string& journal)
{
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : LinesOf(journal)) {
        std::vector<std::string> fields;
        std::istringstream split(line.substr(line.find('\t') + 1));
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}
