/*
 * Escapes arbitrary name bytes into a field that fits on one line, and turns such a field back
 * into bytes. JournalName copies whole valid UTF-8 sequences and printable ASCII and escapes the
 * rest; NameFromJournal undoes the escapes. Doubling the backslash is what makes the round trip
 * exact: otherwise a name holding a backslash and the letter t would read back as a tab.
 */
#include "runs/JournalNames.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 sequence at `at`, 0 when the byte there starts none.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    // C0 and C1 could only start overlong forms, and F5 upward only codes beyond U+10FFFF, so none
    // of them counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > s.size())
        return 0;
    // The mask keeps the lead byte's payload bits: for E4 B8 AD it is 0x0F, giving 4, then 0x138,
    // then 0x4E2D.
    std::uint32_t code = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // The lead byte alone does not settle validity: E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

void AppendHexByte(std::string& out, std::uint8_t b)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[b >> 4];
    out += digits[b & 0xF];
}

int HexValue(char c)
{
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
            // On failure a single byte is escaped, so a valid sequence right after it is still
            // found: FF C3 A9 gives \xff and then C3 A9 unchanged.
            if (const std::size_t n = Utf8SequenceAt(bytes, i)) {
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
            // For \x1b, high is 1 and low is 11, giving 27. A digit missing at the end counts as
            // -1, and capital digits are refused, since AppendHexByte writes lower case.
            const int high = i + 1 < field.size() ? HexValue(field[i + 1]) : -1;
            const int low = i + 2 < field.size() ? HexValue(field[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}
