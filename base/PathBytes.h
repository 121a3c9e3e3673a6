// The one conversion between bytes and text. Paths are raw bytes (UTF-8 by convention) and
// Brisvane.ini is UTF-8; the window, the masks and the settings store work with wxString.
// Bytes that are not valid UTF-8 become the private-use characters U+100000 + byte, and those
// characters become their byte again, so a name that is not UTF-8 passes through unchanged.
// Nothing here depends on the C library locale.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

// `path` as bytes: each character in UTF-8, each byte character as its byte.
std::string PathToBytes(const wxString& path);

// `path` as text, so that PathToBytes gives every byte back: valid UTF-8 as its characters,
// every other byte as its byte character. A valid sequence that spells a byte character is
// taken byte by byte too (as one character it would come back as one byte).
wxString PathFromBytes(std::string_view path);

// A line of a UTF-8 file as text: valid UTF-8 as its characters (byte characters included:
// that is how the file stores a path that is not UTF-8), every other byte as its byte
// character. `allValid` tells whether every byte was part of valid UTF-8.
wxString TextFromUtf8(std::string_view bytes, bool& allValid);

// The length of the valid UTF-8 sequence that starts at `bytes[at]` (1 for ASCII); 0 when none
// does: no lead byte there, overlong, a surrogate, beyond U+10FFFF, or cut short.
size_t Utf8SequenceLength(std::string_view bytes, size_t at);
