// Exclusion masks: the wildcard list of the task being worked on and the test against it.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The lower-cased masks of the task whose exclusion text was read last.
extern wxArrayString activeExclusionList;

// Empties the list and refills it from `text`: split at ";", "|" and ",", empty pieces
// dropped, each piece lower-cased (spaces kept) in the order of the text. Each "\" in a
// mask stands for the folder separator.
void RebuildExclusionList(const wxString& text);

// True when the whole of `fullPath`, compared in lower case, matches a mask of the list.
bool IsExcluded(const wxString& fullPath);
