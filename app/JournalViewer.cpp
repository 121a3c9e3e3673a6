/*
 * Tries GIO first and falls back to xdg-open, gathering the reason of each failed attempt in one
 * string. ShowRunJournal checks that the file exists before it calls the opener it was given, and
 * puts the outcome in the log.
 */
#include "app/JournalViewer.h"

#include "base/PathBytes.h"
#include "text/Texts.h"

#include <gio/gio.h>
#include <wx/log.h>

#include <sys/stat.h>

namespace {

// Takes ownership of `error` and frees it; the caller's pointer is dangling afterwards. Null gives
// an empty message.
std::string TakeMessage(GError* error)
{
    std::string message = error ? error->message : "";
    g_clear_error(&error);
    return message;
}

// xdg-open started with an argument vector: the path is never read by a shell.
bool SpawnXdgOpen(const std::string& path, std::string& error)
{
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(path.c_str()), nullptr};
    GError* spawnError = nullptr;
    const GSpawnFlags flags = GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL);
    // True means that xdg-open was started, not that it found a viewer.
    if (g_spawn_async(nullptr, argv, nullptr, flags, nullptr, nullptr, nullptr, &spawnError))
        return true;
    error += "; xdg-open: " + TakeMessage(spawnError);
    return false;
}

}  // namespace

bool OpenWithDefaultViewer(const std::string& path, std::string& error)
{
    GError* uriError = nullptr;
    // Escapes every byte a URI may not hold as it stands, so any file name makes a valid URI.
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &uriError);
    if (!uri) {
        error = TakeMessage(uriError);
        return false;
    }
    GError* launchError = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri, nullptr, &launchError);
    g_free(uri);
    if (launched)
        return true;
    // Kept even if xdg-open then succeeds, so callers must go by the return value and not by an
    // empty `error`.
    error = TakeMessage(launchError);
    return SpawnXdgOpen(path, error);
}

void ShowRunJournal(const std::string& journalPath, const FileOpener& open)
{
    const wxString shown = PathFromBytes(journalPath);
    struct stat status;
    // Any failure of stat counts as no journal.
    if (journalPath.empty() || stat(journalPath.c_str(), &status) != 0) {
        wxLogMessage(Tr(texts::NoJournalYet), shown);
        return;
    }
    std::string error;
    if (!open(journalPath, error))
        wxLogWarning(Tr(texts::JournalNotOpened), shown, wxString::FromUTF8(error));
}
