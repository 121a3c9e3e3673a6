#include "settings/IniSyntax.h"

#include <wx/crt.h>

#include <algorithm>

namespace {

// White space as the reader skips it before a key and a value...
bool IsSpace(wxUniChar c)
{
    return wxIsspace(c) != 0;
}

// ... and as it trims it after a key (ASCII only).
bool IsAsciiSpace(wxUniChar c)
{
    return c.GetValue() < 127 && wxIsspace(c);
}

bool IsAsciiAlnum(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    return (v >= '0' && v <= '9') || (v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z');
}

// A name with its escapes removed: a backslash stands for the character after it.
wxString UnescapeName(const wxString& text)
{
    wxString name;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '\\' && ++i >= text.length())
            break;
        name += text[i];
    }
    return name;
}

void ParseHeader(const wxString& line, size_t start, IniLine& out)
{
    const size_t length = line.length();
    size_t end = start;
    bool closed = false;
    for (;;) {
        if (++end >= length)
            break;
        if (line[end] == ']') {
            closed = true;
            break;
        }
        if (line[end] == '\\' && ++end >= length)
            break;
    }
    out.kind = IniLine::BrokenHeader;
    if (!closed)
        return;
    const wxString name = UnescapeName(line.substr(start + 1, end - start - 1));
    size_t from = 0;
    while (from <= name.length()) {
        size_t slash = name.find('/', from);
        if (slash == wxString::npos)
            slash = name.length();
        const wxString part = name.substr(from, slash - from);
        if (part == "." || part == "..")
            return;
        if (!part.empty())
            out.groupParts.push_back(part);
        from = slash + 1;
    }
    if (out.groupParts.empty())
        return;
    out.kind = IniLine::Header;
    out.headerEnd = end;
    for (size_t i = end + 1; i < length; ++i) {
        if (line[i] == '#' || line[i] == ';')
            break;
        if (line[i] != ' ' && line[i] != '\t') {
            out.textAfterHeader = true;
            break;
        }
    }
}

// The value after "=" as the reader takes it: quotes around it dropped, escapes \n \r \t \\ \"
// replaced, other escapes dropped. A quote inside a quoted value, or a backslash at the very
// end, is where the reader complains: `repair` is set, the quote dropped, the backslash kept.
wxString UnescapeValue(const wxString& text, bool& repair)
{
    repair = false;
    wxString value;
    const bool quoted = !text.empty() && text[0] == '"';
    for (size_t n = quoted ? 1 : 0; n < text.length(); ++n) {
        const wxUniChar c = text[n];
        if (c == '\\') {
            if (++n >= text.length()) {
                repair = true;
                value += '\\';
                break;
            }
            switch (text[n].GetValue()) {
            case 'n': value += '\n'; break;
            case 'r': value += '\r'; break;
            case 't': value += '\t'; break;
            case '\\': value += '\\'; break;
            case '"': value += '"'; break;
            default: break;
            }
        } else if (c == '"' && quoted) {
            if (n != text.length() - 1)
                repair = true;
        } else {
            value += c;
        }
    }
    return value;
}

void ParseEntry(const wxString& line, size_t start, IniLine& out)
{
    const size_t length = line.length();
    size_t end = start;
    while (end < length && line[end] != '=') {
        if (line[end] == '\\' && ++end >= length)
            break;
        ++end;
    }
    out.kind = IniLine::Broken;
    if (end >= length)
        return;
    wxString rawKey = line.substr(start, end - start);
    while (!rawKey.empty() && IsAsciiSpace(rawKey.Last()))
        rawKey.RemoveLast();
    out.key = UnescapeName(rawKey);
    // The reader takes a leading "!" as a mark, not as part of the name; a name that still
    // began with one would be marked again at the next read, so every leading "!" goes.
    const size_t marks = std::min(out.key.find_first_not_of('!'), out.key.length());
    out.lockMark = marks > 0;
    out.key.Remove(0, marks);
    if (out.key.empty() || out.key.find('/') != wxString::npos)
        return;
    out.kind = IniLine::Entry;
    out.keyEnd = end;
    size_t valueStart = end + 1;
    while (valueStart < length && IsSpace(line[valueStart]))
        ++valueStart;
    out.value = UnescapeValue(line.substr(valueStart), out.valueNeedsRepair);
}

}  // namespace

IniLine ParseIniLine(const wxString& line)
{
    IniLine out;
    size_t start = 0;
    while (start < line.length() && IsSpace(line[start]))
        ++start;
    if (start == line.length() || line[start] == ';' || line[start] == '#')
        return out;
    if (line[start] == '[')
        ParseHeader(line, start, out);
    else
        ParseEntry(line, start, out);
    return out;
}

wxString EscapeIniName(const wxString& name)
{
    static const wxString plain = "@_/-!.*%()";
    wxString escaped;
    for (wxUniChar c : name) {
        if (c.GetValue() < 127 && !IsAsciiAlnum(c) && plain.find(c) == wxString::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

wxString EscapeIniValue(const wxString& value)
{
    if (value.empty())
        return value;
    const bool quote = IsSpace(value[0]) || value[0] == '"';
    wxString escaped = quote ? "\"" : "";
    for (wxUniChar c : value) {
        switch (c.GetValue()) {
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        case '\\': escaped += "\\\\"; break;
        case '"': escaped += quote ? "\\\"" : "\""; break;
        default: escaped += c; break;
        }
    }
    if (quote)
        escaped += '"';
    return escaped;
}
