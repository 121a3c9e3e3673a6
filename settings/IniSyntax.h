// The grammar of Brisvane.ini, one line at a time: group headers, "key=value" entries and
// their backslash escapes, read and written the way the toolkit's INI store reads and writes
// them, so that files written by either read the same in both.
#pragma once

#include <wx/string.h>

#include <vector>

struct IniLine {
    enum Kind {
        Blank,         // empty, white space or a comment
        Header,        // "[a/b]"
        BrokenHeader,  // "[" without "]", or a name that is empty or holds "." or ".."
        Entry,         // "key=value"
        Broken,        // no "=", an empty key (also "!" alone), or a key with "/"
    };
    Kind kind = Blank;
    // Header
    std::vector<wxString> groupParts;  // the name split at "/", empty parts left out
    size_t headerEnd = 0;              // position of the closing "]"
    bool textAfterHeader = false;      // other than white space or a comment after "]"
    // Entry
    wxString key;                      // escapes and leading "!" removed
    bool lockMark = false;             // the key began with "!", the toolkit store's mark for
                                       // a key that may never change
    size_t keyEnd = 0;                 // position of the "="
    wxString value;                    // escapes and surrounding quotes removed
    bool valueNeedsRepair = false;     // a stray quote or a lone backslash at the end
};

IniLine ParseIniLine(const wxString& line);

// A group name as written between "[" and "]", and a key before "=".
wxString EscapeIniName(const wxString& name);
// A value as written after "=".
wxString EscapeIniValue(const wxString& value);
