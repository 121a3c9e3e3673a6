// Failure reports of the file layer through the framework log, in the framework's own words
// (its message catalogue translates them); a task's "No warnings" switch silences them.
#pragma once

#include <string>

void LogCopyFailure(const std::string& source, const std::string& destination, int error);
void LogFolderNotCreated(const std::string& folder, int error);
void LogUnreadableFolder(const std::string& folder);
