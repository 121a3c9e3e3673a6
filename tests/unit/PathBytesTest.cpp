// The one conversion between bytes and text: names that are not UTF-8 pass through unchanged,
// and a UTF-8 file's text reads back as what the settings store wrote.
#include "base/PathBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Text from code points, so that the expected characters are spelled out.
wxString Chars(std::initializer_list<wxUint32> codes)
{
    wxString text;
    for (wxUint32 code : codes)
        text += wxUniChar(code);
    return text;
}

struct BytesCase {
    const char* what;
    std::string bytes;
    wxString path;        // PathFromBytes
    wxString fileText;    // TextFromUtf8
    bool allValid;
};

std::vector<BytesCase> Cases()
{
    return {
        {"empty", "", wxString(), wxString(), true},
        {"ASCII", "/home/ann", "/home/ann", "/home/ann", true},
        {"two-byte UTF-8", "B\xC3\xBC" "cher", Chars({'B', 0xFC, 'c', 'h', 'e', 'r'}), Chars({'B', 0xFC, 'c', 'h', 'e', 'r'}), true},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80", Chars({0x1F600}), Chars({0x1F600}), true},
        {"a byte that is no UTF-8", "a\xFF" "b", Chars({'a', 0x1000FF, 'b'}), Chars({'a', 0x1000FF, 'b'}), false},
        {"a sequence cut short", "\xE2\x82", Chars({0x1000E2, 0x100082}), Chars({0x1000E2, 0x100082}), false},
        {"an overlong NUL", "\xC0\x80", Chars({0x1000C0, 0x100080}), Chars({0x1000C0, 0x100080}), false},
        {"an encoded surrogate", "\xED\xA0\x80", Chars({0x1000ED, 0x1000A0, 0x100080}), Chars({0x1000ED, 0x1000A0, 0x100080}), false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", Chars({0x1000F4, 0x100090, 0x100080, 0x100080}),
         Chars({0x1000F4, 0x100090, 0x100080, 0x100080}), false},
        {"a bad byte before a valid sequence", "\xFF\xC3\xBC", Chars({0x1000FF, 0xFC}), Chars({0x1000FF, 0xFC}), false},
        // The settings file stores a byte character as its UTF-8: the file's text keeps it as one
        // character, while a path of those bytes keeps each of its four bytes.
        {"a byte character spelled in UTF-8", "\xF4\x80\x83\xBF", Chars({0x1000F4, 0x100080, 0x100083, 0x1000BF}),
         Chars({0x1000FF}), true},
    };
}

TEST(PathBytes, BytesReadAsTextByTheTable)
{
    for (const BytesCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PathFromBytes(c.bytes), c.path);
        bool allValid = !c.allValid;
        EXPECT_EQ(TextFromUtf8(c.bytes, allValid), c.fileText);
        EXPECT_EQ(allValid, c.allValid);
    }
}

TEST(PathBytes, EveryPathComesBackByteForByte)
{
    for (const BytesCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PathToBytes(PathFromBytes(c.bytes)), c.bytes);
    }
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, char(byte));
        EXPECT_EQ(PathToBytes(PathFromBytes(one)), one) << byte;
    }
}

// What the settings store writes (UTF-8 of the text) reads back as the same text, byte
// characters included: a path that is not UTF-8 survives a save and a read.
TEST(PathBytes, FileTextReadsBackWhatWasWritten)
{
    for (const BytesCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        bool firstValid = false;
        const wxString text = TextFromUtf8(c.bytes, firstValid);
        const wxScopedCharBuffer written = text.utf8_str();
        bool allValid = false;
        EXPECT_EQ(TextFromUtf8(std::string(written.data(), written.length()), allValid), text);
        EXPECT_TRUE(allValid);
    }
}

TEST(PathBytes, TextToBytesByTheTable)
{
    const struct {
        const char* what;
        wxString text;
        std::string bytes;
    } cases[] = {
        {"empty", wxString(), ""},
        {"ASCII", "/a/b", "/a/b"},
        {"three-byte UTF-8", Chars({0x6B22}), "\xE6\xAC\xA2"},
        {"byte characters are their bytes", Chars({'x', 0x1000FF, 0x100041}), "x\xFF" "A"},
        {"next to the byte characters is UTF-8", Chars({0x100100}), "\xF4\x80\x84\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathToBytes(c.text), c.bytes) << c.what;
}

}  // namespace
