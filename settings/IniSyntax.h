// One line of Brisvane.ini read the way the framework's INI reader reads it (group headers,
// "key=value" entries, backslash escapes), so that the reader can be handed only lines it
// takes without a complaint, and the escapes it writes.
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
    bool lockMark = false;             // the key began with "!", the reader's mark for a key
                                       // that may never change
    size_t keyEnd = 0;                 // position of the "="
    wxString value;                    // as the reader takes it
    bool valueNeedsRepair = false;     // a stray quote or a lone backslash at the end
};

IniLine ParseIniLine(const wxString& line);

// A group name as the framework writes it between "[" and "]".
wxString EscapeIniName(const wxString& name);
// A value as the framework writes it after "=".
wxString EscapeIniValue(const wxString& value);
