// Opening the run journal in the desktop's default viewer, from the tray menu or a notification.
#pragma once

#include <functional>
#include <string>

// Opens the file at `path` (absolute) with the desktop's default application for it; false and
// `error` when nothing could be started.
using FileOpener = std::function<bool(const std::string& path, std::string& error)>;

// Through GIO (the file's default application); xdg-open when GIO finds none.
bool OpenWithDefaultViewer(const std::string& path, std::string& error);

// Opens the journal at `journalPath` with `open`; a journal that does not exist yet is said in
// the log (never created), and so is a failure to open it.
void ShowRunJournal(const std::string& journalPath, const FileOpener& open);
