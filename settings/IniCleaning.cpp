#include "settings/IniCleaning.h"

#include "base/PathBytes.h"
#include "settings/IniSyntax.h"
#include "text/SettingsTexts.h"

#include <set>

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Other readers of the format split lines at carriage returns and stop reading at a NUL.
bool HoldsLineBreaker(const wxString& line)
{
    return line.find('\r') != wxString::npos || line.find(wxUniChar(0)) != wxString::npos;
}

CleanLine AsComment(wxString line)
{
    line.Replace("\r", wxString(wxUniChar(0xFFFD)));
    line.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0xFFFD)));
    return CleanLine{"# " + line, IniLine()};
}

std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    // One byte order mark at the start is a mark; a second one is text (see
    // ProtectLeadingByteOrderMark).
    if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark)
        bytes.remove_prefix(byteOrderMark.size());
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
std::set<wxString> NamedGroups(const std::vector<CleanLine>& lines)
{
    std::set<wxString> names;
    for (const CleanLine& line : lines) {
        const IniLine& parsed = line.parsed;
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
    // `lines` as read, each with its reading.
    explicit Cleaner(std::vector<CleanLine> lines) : m_lines(std::move(lines)), m_named(NamedGroups(m_lines)) {}

    CleanIni Run(const std::vector<bool>& validUtf8)
    {
        for (size_t n = 0; n < m_lines.size(); ++n) {
            if (!validUtf8[n])
                m_result.problems.push_back(IniLineNotUtf8(int(n) + 1));
            m_result.lines.push_back(Clean(std::move(m_lines[n]), int(n) + 1));
        }
        CloseBrokenHeader();
        return std::move(m_result);
    }

private:
    CleanLine Clean(CleanLine clean, int number)
    {
        const wxString& line = clean.text;
        if (HoldsLineBreaker(line)) {
            m_result.problems.push_back(IniLineMadeComment(number));
            return AsComment(line);
        }
        switch (clean.parsed.kind) {
        case IniLine::Blank:
            return clean;
        case IniLine::Header:
            return Header(std::move(clean), number);
        case IniLine::Entry:
            return Entry(std::move(clean), number);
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

    CleanLine Header(CleanLine clean, int number)
    {
        const wxString& line = clean.text;
        IniLine& parsed = clean.parsed;
        CloseBrokenHeader();
        m_groupPath.clear();
        for (const wxString& part : parsed.groupParts)
            m_groupPath += "/" + part;
        if (parsed.textAfterHeader) {
            m_result.problems.push_back(IniTextAfterHeader(number));
            // What follows the header stays, as a comment.
            clean.text = line.substr(0, parsed.headerEnd + 1) + " #" + line.substr(parsed.headerEnd + 1);
            parsed.textAfterHeader = false;
        }
        if (m_seenHeaders.insert(HeldGroupKey(m_groupPath)).second) {
            m_keys.clear();
            return clean;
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
        const wxString header = "[" + EscapeIniName(renamed.Mid(1)) + "]";
        parsed.groupParts.back() = renamed.AfterLast('/');
        parsed.headerEnd = header.length() - 1;
        parsed.textAfterHeader = false;
        return CleanLine{header, std::move(parsed)};
    }

    CleanLine Entry(CleanLine clean, int number)
    {
        const wxString& line = clean.text;
        IniLine& parsed = clean.parsed;
        if (m_brokenHeaderLine) {
            ++m_linesBelowBrokenHeader;
            return AsComment(line);
        }
        if (!m_keys.insert(parsed.key.Lower()).second) {
            m_result.problems.push_back(IniKeyTwice(number, parsed.key, m_groupPath.empty() ? "/" : m_groupPath.Mid(1)));
            if (!m_groupPath.empty())  // the root holds no task; holding it would hold them all
                m_result.heldGroups.push_back(HeldGroupKey(m_groupPath));
            return AsComment(line);
        }
        if (parsed.lockMark) {
            // A locked key could never be changed from the window: every change to it would
            // be dropped at the save. Read it as an ordinary key with the same value.
            m_result.problems.push_back(IniKeyLockDropped(number, parsed.key));
            const wxString key = EscapeIniName(parsed.key);
            return Rewritten(key, std::move(clean));
        }
        if (!parsed.valueNeedsRepair)
            return clean;
        m_result.problems.push_back(IniValueRepaired(number));
        const wxString key = line.substr(0, parsed.keyEnd);
        return Rewritten(key, std::move(clean));
    }

    // The entry of `clean` written again after `key` as it is to stand: the same key and value.
    static CleanLine Rewritten(const wxString& key, CleanLine clean)
    {
        IniLine& parsed = clean.parsed;
        clean.text = key + "=" + EscapeIniValue(parsed.value);
        parsed.lockMark = false;
        parsed.valueNeedsRepair = false;
        parsed.keyEnd = key.length();
        return clean;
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

    std::vector<CleanLine> m_lines;
    std::set<wxString> m_named;
    std::set<wxString> m_seenHeaders;
    std::set<wxString> m_keys;  // of the current group, lower case
    wxString m_groupPath;       // "" is the root
    int m_brokenHeaderLine = 0;
    int m_linesBelowBrokenHeader = 0;
    CleanIni m_result;
};

}  // namespace

void ProtectLeadingByteOrderMark(std::string& bytes)
{
    if (std::string_view(bytes).substr(0, byteOrderMark.size()) == byteOrderMark)
        bytes.insert(0, byteOrderMark);
}

wxString HeldGroupKey(const wxString& path)
{
    return path.Lower();
}

CleanIni CleanIniBytes(std::string_view bytes)
{
    std::vector<CleanLine> lines;
    std::vector<bool> valid;
    for (std::string_view raw : SplitLines(bytes)) {
        // Each line on its own: a bad byte never changes how the next line reads.
        bool ok = true;
        wxString text = TextFromUtf8(raw, ok);
        IniLine parsed = ParseIniLine(text);
        lines.push_back(CleanLine{std::move(text), std::move(parsed)});
        valid.push_back(ok);
    }
    return Cleaner(std::move(lines)).Run(valid);
}
