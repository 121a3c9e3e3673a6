/*
 * Escapes a file name into one journal field and turns such a field back into bytes. JournalName
 * copies whole UTF-8 sequences and escapes bytes that would break a line or are not valid text;
 * NameFromJournal undoes each escape. The two must change together: an escape added to one needs
 * its case in the other.
 */
#include "runs/JournalNames.h"

#include "base/PathBytes.h"

#include <cstdint>

namespace {

void AppendHexByte(std::string& out, std::uint8_t b)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[b >> 4];
    out += digits[b & 0xF];
}

int HexValue(char c)
{
    // Lower case only, matching the digits AppendHexByte writes; an upper-case digit makes
    // NameFromJournal refuse the field.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string JournalName(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b >= 0x80) {
            // A length of 0 means no valid sequence starts here: this one byte is escaped, 0xE9 as
            // \xe9, and the scan resumes at the next.
            if (const std::size_t n = Utf8SequenceLength(bytes, i)) {
                out.append(bytes.substr(i, n));
                i += n;
                continue;
            }
            AppendHexByte(out, b);
        } else if (b == '\\') {
            out += "\\\\";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b < 0x20 || b == 0x7F) {
            AppendHexByte(out, b);
        } else {
            out += static_cast<char>(b);
        }
        ++i;
    }
    return out;
}

std::optional<std::string> NameFromJournal(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\t' || c == '\n' || c == '\r')
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            // The bounds are tested before each read, so a field that ends after \x4 gives -1 for
            // the missing digit and then nullopt.
            const int high = i + 1 < field.size() ? HexValue(field[i + 1]) : -1;
            const int low = i + 2 < field.size() ? HexValue(field[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            // Leaves i on the second digit; the loop's own ++i steps past it.
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}
