#include "settings/IniCleaning.h"

#include "settings/IniSyntax.h"
#include "text/SettingsTexts.h"

#include <wx/strconv.h>

#include <set>

namespace {

// One line's bytes as text; `valid` tells whether they were UTF-8.
wxString DecodeLine(std::string_view bytes, bool& valid)
{
    valid = true;
    if (bytes.empty())
        return wxString();
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!text.empty())
        return text;
    valid = false;
    text = wxString(bytes.data(), wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA), bytes.size());
    if (text.empty()) {
        // Not expected from the framework; the same mapping by hand.
        for (unsigned char byte : bytes)
            text += wxUniChar(byte < 0x80 ? wxUint32(byte) : 0x100000 + byte);
    }
    return text;
}

// The framework splits its text at carriage returns and stops reading at a NUL.
bool HoldsLineBreaker(const wxString& line)
{
    return line.find('\r') != wxString::npos || line.find(wxUniChar(0)) != wxString::npos;
}

wxString AsComment(wxString line)
{
    line.Replace("\r", wxString(wxUniChar(0xFFFD)));
    line.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0xFFFD)));
    return "# " + line;
}

std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    static constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, bom.size()) == bom)
        bytes.remove_prefix(bom.size());
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

// Names of every group the headers of the file make, parents included, in HeldGroupKey form.
std::set<wxString> NamedGroups(const std::vector<wxString>& lines)
{
    std::set<wxString> names;
    for (const wxString& line : lines) {
        const IniLine parsed = ParseIniLine(line);
        if (parsed.kind != IniLine::Header)
            continue;
        wxString path;
        for (const wxString& part : parsed.groupParts) {
            path += "/" + part;
            names.insert(HeldGroupKey(path));
        }
    }
    return names;
}

class Cleaner {
public:
    explicit Cleaner(std::vector<wxString> lines) : m_lines(std::move(lines)), m_named(NamedGroups(m_lines)) {}

    CleanIni Run(const std::vector<bool>& validUtf8)
    {
        for (size_t n = 0; n < m_lines.size(); ++n) {
            if (!validUtf8[n])
                m_result.problems.push_back(IniLineNotUtf8(int(n) + 1));
            m_result.text += Clean(m_lines[n], int(n) + 1) + "\n";
        }
        CloseBrokenHeader();
        return std::move(m_result);
    }

private:
    wxString Clean(const wxString& line, int number)
    {
        if (HoldsLineBreaker(line)) {
            m_result.problems.push_back(IniLineMadeComment(number));
            return AsComment(line);
        }
        const IniLine parsed = ParseIniLine(line);
        switch (parsed.kind) {
        case IniLine::Blank:
            return line;
        case IniLine::Header:
            return Header(line, parsed, number);
        case IniLine::Entry:
            return Entry(line, parsed, number);
        case IniLine::BrokenHeader:
            CloseBrokenHeader();
            m_brokenHeaderLine = number;
            return AsComment(line);
        case IniLine::Broken:
            break;
        }
        if (m_brokenHeaderLine) {
            ++m_linesBelowBrokenHeader;
        } else {
            m_result.problems.push_back(IniLineMadeComment(number));
        }
        return AsComment(line);
    }

    wxString Header(const wxString& line, const IniLine& parsed, int number)
    {
        CloseBrokenHeader();
        m_groupPath.clear();
        for (const wxString& part : parsed.groupParts)
            m_groupPath += "/" + part;
        wxString result = line;
        if (parsed.textAfterHeader) {
            m_result.problems.push_back(IniTextAfterHeader(number));
            result = line.substr(0, parsed.headerEnd + 1) + " #" + line.substr(parsed.headerEnd + 1);
        }
        if (m_seenHeaders.insert(HeldGroupKey(m_groupPath)).second) {
            m_keys.clear();
            return result;
        }
        // The same group again: read it under a name of its own.
        const wxString original = m_groupPath;
        const wxString parent = original.BeforeLast('/');
        const wxString last = original.AfterLast('/');
        wxString renamed;
        for (int n = 2;; ++n) {
            renamed = parent + "/" + last + wxString::Format("~%d", n);
            if (!m_named.count(HeldGroupKey(renamed)) && !m_seenHeaders.count(HeldGroupKey(renamed)))
                break;
        }
        m_seenHeaders.insert(HeldGroupKey(renamed));
        m_result.heldGroups.push_back(HeldGroupKey(original));
        m_result.heldGroups.push_back(HeldGroupKey(renamed));
        m_result.problems.push_back(IniGroupTwice(number, original.Mid(1), renamed.Mid(1)));
        m_groupPath = renamed;
        m_keys.clear();
        return "[" + EscapeIniName(renamed.Mid(1)) + "]";
    }

    wxString Entry(const wxString& line, const IniLine& parsed, int number)
    {
        if (m_brokenHeaderLine) {
            ++m_linesBelowBrokenHeader;
            return AsComment(line);
        }
        if (!m_keys.insert(parsed.key.Lower()).second) {
            m_result.problems.push_back(IniKeyTwice(number, parsed.key, m_groupPath.empty() ? "/" : m_groupPath.Mid(1)));
            m_result.heldGroups.push_back(HeldGroupKey(m_groupPath));
            return AsComment(line);
        }
        if (!parsed.valueNeedsRepair)
            return line;
        m_result.problems.push_back(IniValueRepaired(number));
        return line.substr(0, parsed.keyEnd) + "=" + EscapeIniValue(parsed.value);
    }

    // The lines below a broken header are reported with it when its group ends.
    void CloseBrokenHeader()
    {
        if (!m_brokenHeaderLine)
            return;
        m_result.problems.push_back(IniHeaderMadeComment(m_brokenHeaderLine, m_linesBelowBrokenHeader));
        m_brokenHeaderLine = 0;
        m_linesBelowBrokenHeader = 0;
    }

    std::vector<wxString> m_lines;
    std::set<wxString> m_named;
    std::set<wxString> m_seenHeaders;
    std::set<wxString> m_keys;  // of the current group, lower case
    wxString m_groupPath;       // "" is the root
    int m_brokenHeaderLine = 0;
    int m_linesBelowBrokenHeader = 0;
    CleanIni m_result;
};

}  // namespace

wxString HeldGroupKey(const wxString& path)
{
    return path.Lower();
}

CleanIni CleanIniBytes(std::string_view bytes)
{
    std::vector<wxString> lines;
    std::vector<bool> valid;
    for (std::string_view raw : SplitLines(bytes)) {
        bool ok = true;
        lines.push_back(DecodeLine(raw, ok));
        valid.push_back(ok);
    }
    return Cleaner(std::move(lines)).Run(valid);
}
