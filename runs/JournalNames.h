// How the run journal writes a file name: any byte sequence reads back exactly, one name never
// spans two lines or two fields, and ordinary names (Chinese ones too) read as they are.
// Valid UTF-8 other than control characters passes unchanged; a backslash is doubled; a tab,
// a newline and a carriage return are \t, \n, \r; any other control byte and every byte that
// is not part of valid UTF-8 is \xHH.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string JournalName(std::string_view bytes);
// The bytes a journal field stands for; nullopt for a field no JournalName call writes.
std::optional<std::string> NameFromJournal(std::string_view field);
