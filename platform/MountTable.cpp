/*
 * Splits each line at whitespace before undoing escapes, so a mount point containing a space stays
 * one field; if the file cannot be opened, the table is empty.
 */
#include "platform/MountTable.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The table's escapes: "\040" for a space, and the like for tab, newline and backslash.
std::string Unescaped(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                out.push_back(char(std::strtol(digits.c_str(), nullptr, 8)));
                // With the loop's own step this passes all four characters, so a decoded backslash
                // is never read again: "\134040" becomes the text "\040", not a space.
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

}  // namespace

std::vector<MountEntry> ReadMountTable()
{
    std::vector<MountEntry> table;
    std::ifstream lines("/proc/self/mountinfo");
    for (std::string line; std::getline(lines, line);) {
        // id parent major:minor root mount-point options [optional fields...] - type source options
        std::istringstream fields(line);
        std::string id, parent, root, field;
        MountEntry entry;
        if (!(fields >> id >> parent >> entry.device >> root >> entry.mountPoint))
            continue;
        // The optional fields vary in number and may be absent, so only the lone "-" shows where
        // the type starts.
        while (fields >> field && field != "-") {
        }
        fields >> entry.type >> entry.source;
        entry.mountPoint = Unescaped(entry.mountPoint);
        entry.source = Unescaped(entry.source);
        table.push_back(std::move(entry));
    }
    return table;
}
