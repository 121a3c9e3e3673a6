#include "engine/PathText.h"

#include <wx/strconv.h>

namespace engine {

namespace {

// Bytes that are not valid UTF-8 map to private-use characters and back.
wxMBConvUTF8 LosslessUtf8()
{
    return wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
}

// The private-use characters that stand for single bytes.
bool HoldsByteCharacters(const wxString& text)
{
    for (wxUniChar c : text) {
        if (c.GetValue() >= 0x100000 && c.GetValue() <= 0x1000FF)
            return true;
    }
    return false;
}

}  // namespace

std::string PathToBytes(const wxString& path)
{
    if (path.empty())
        return std::string();
    const wxScopedCharBuffer bytes = path.mb_str(LosslessUtf8());
    return std::string(bytes.data(), bytes.length());
}

wxString PathFromBytes(std::string_view path)
{
    if (path.empty())
        return wxString();
    // Valid UTF-8 converts directly, unless it spells one of the characters that stand for
    // single bytes: PathToBytes would give back one byte for it, so the lossless form is
    // taken then, which keeps each of its bytes.
    wxString text = wxString::FromUTF8(path.data(), path.size());
    if (text.empty() || HoldsByteCharacters(text))
        text = wxString(path.data(), LosslessUtf8(), path.size());
    return text;
}

std::string FolderPrefix(std::string folder)
{
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string PathBelow(const std::string& folder, std::string_view relative)
{
    std::string path = FolderPrefix(folder);
    path.append(relative);
    return path;
}

std::string_view ParentOf(std::string_view relative)
{
    const size_t slash = relative.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
}

std::string_view NameOf(std::string_view relative)
{
    const size_t slash = relative.rfind('/');
    return slash == std::string_view::npos ? relative : relative.substr(slash + 1);
}

}  // namespace engine
