/*
 * Converts between byte strings and wxString by hand, with one strict UTF-8 decoder under both
 * directions of reading. Decode walks the input and asks DecodeSequence at each position: a usable
 * sequence becomes one character, and otherwise a single byte is wrapped as a byte character.
 * PathToBytes undoes this, unwrapping byte characters and encoding the rest through AppendUtf8.
 * The functions share no state, so calls need no order.
 */
#include "base/PathBytes.h"

namespace {

// One character per byte value, so the offset from the first is the byte: 0xE9 is held as
// U+1000E9.
constexpr wxUint32 firstByteCharacter = 0x100000;
constexpr wxUint32 lastByteCharacter = 0x1000FF;

bool IsByteCharacter(wxUint32 code)
{
    return code >= firstByteCharacter && code <= lastByteCharacter;
}

// The code point of the UTF-8 sequence at `bytes[i]` and its length, or length 0 when the
// sequence is not valid UTF-8 (overlong, a surrogate, beyond U+10FFFF, cut short).
wxUint32 DecodeSequence(std::string_view bytes, size_t i, size_t& length)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    wxUint32 code = 0;
    wxUint32 least = 0;
    length = 0;
    if (lead < 0x80)
        return length = 1, lead;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only codes beyond
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07, least = 0x10000;
    else
        return length = 0, 0;
    // Must come before the loop, which reads the following bytes without a bounds check.
    if (i + length > bytes.size())
        return length = 0, 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80)
            return length = 0, 0;
        code = (code << 6) | (next & 0x3F);
    }
    // The lead byte alone can't rule these out: E0 80 80 gives 0, below 0x800, and ED A0 80 gives
    // the surrogate 0xD800.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return length = 0, 0;
    return code;
}

// Decodes `bytes`; a valid sequence that spells a byte character counts as valid only when
// `keepByteCharacters`.
wxString Decode(std::string_view bytes, bool keepByteCharacters, bool& allValid)
{
    allValid = true;
    wxString text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        size_t length = 0;
        const wxUint32 code = DecodeSequence(bytes, i, length);
        // F4 80 83 A9 spells U+1000E9. Unless kept, it becomes four byte characters, yet allValid
        // stays true.
        if (length > 0 && (keepByteCharacters || !IsByteCharacter(code))) {
            text += wxUniChar(code);
            i += length;
            continue;
        }
        // One byte at a time: the bytes after it may start a valid sequence.
        if (length == 0)
            allValid = false;
        text += wxUniChar(firstByteCharacter + static_cast<unsigned char>(bytes[i]));
        ++i;
    }
    return text;
}

void AppendUtf8(std::string& bytes, wxUint32 code)
{
    if (code < 0x80) {
        bytes += char(code);
    } else if (code < 0x800) {
        bytes += char(0xC0 | (code >> 6));
        bytes += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += char(0xE0 | (code >> 12));
        bytes += char(0x80 | ((code >> 6) & 0x3F));
        bytes += char(0x80 | (code & 0x3F));
    } else {
        bytes += char(0xF0 | (code >> 18));
        bytes += char(0x80 | ((code >> 12) & 0x3F));
        bytes += char(0x80 | ((code >> 6) & 0x3F));
        bytes += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string PathToBytes(const wxString& path)
{
    std::string bytes;
    bytes.reserve(path.length());
    for (wxUniChar c : path) {
        const wxUint32 code = c.GetValue();
        // Tested before encoding, or U+1000E9 would be written as four bytes instead of 0xE9.
        if (IsByteCharacter(code))
            bytes += char(code - firstByteCharacter);
        else
            AppendUtf8(bytes, code);
    }
    return bytes;
}

wxString PathFromBytes(std::string_view path)
{
    bool allValid = true;
    return Decode(path, false, allValid);
}

wxString TextFromUtf8(std::string_view bytes, bool& allValid)
{
    return Decode(bytes, true, allValid);
}

size_t Utf8SequenceLength(std::string_view bytes, size_t at)
{
    // `at` must be below bytes.size(), since the lead byte is read unchecked.
    size_t length = 0;
    DecodeSequence(bytes, at, length);
    return length;
}
