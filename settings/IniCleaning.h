// Brisvane.ini as bytes, made into lines that read without a fault, line by line: one damaged
// line never changes how another reads.
//  - each line is decoded on its own: UTF-8, and bytes that are not UTF-8 map to private-use
//    characters (the same mapping folder paths use), so a folder name reads back as its bytes;
//  - a line that is no header, entry or comment (a group header without "]" or with "." or ".." in its name,
//    a key without "=" or with an empty name, a NUL or a lone carriage return) becomes a comment,
//    and so do the lines below a broken header, which would otherwise land in the group above;
//  - a group header that appears twice gets a free name ("~2", ...) instead of being merged
//    with the first, and a key repeated in one group is kept once: the groups involved are held
//    (their tasks run without clearing) because which of the copies was meant is unknown;
//  - a key written with a leading "!" (which the toolkit's INI store, and so earlier versions,
//    would lock against every change) is written without it, keeping its value.
// Every change is reported with its line number.
#pragma once

#include "settings/IniSyntax.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <string_view>
#include <vector>

struct CleanLine {
    wxString text;   // without its line end
    IniLine parsed;  // what `text` reads as: never BrokenHeader or Broken
};

struct CleanIni {
    std::vector<CleanLine> lines;  // one per line of the file
    wxArrayString problems;   // one sentence per change, in the interface language
    // Group paths ("/workingfolders/x", lower case) whose options cannot be trusted.
    std::vector<wxString> heldGroups;
};

CleanIni CleanIniBytes(std::string_view bytes);

// Makes the UTF-8 text `bytes` into what the file must hold to read back as that text: reading
// skips a byte order mark at the start of the file, so text that begins with the same
// character (the first line of a damaged file can) gets a mark in front.
void ProtectLeadingByteOrderMark(std::string& bytes);

// Group path `path` ("/a/b") in the form heldGroups uses.
wxString HeldGroupKey(const wxString& path);
