#pragma once
#include <wx/string.h>
#include <vector>
#include <string>
using SourceListing = std::vector<std::string>;
size_t ListSourceFolder(const wxString& sourcePath, SourceListing& listing);
