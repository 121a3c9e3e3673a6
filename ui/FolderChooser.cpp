#include "ui/FolderChooser.h"

#include "base/PathBytes.h"

#include <wx/dirdlg.h>

#include <gtk/gtk.h>

#include <string>

namespace {

// What GTK's own chooser answered, read as bytes: the framework reads the folder as UTF-8
// text and gives an empty path for a name that is not.
struct ChooserAnswer {
    bool answered = false;
    std::string folder;  // empty unless a folder was accepted
};

void KeepChosenBytes(GtkDialog* dialog, gint response, gpointer data)
{
    auto* answer = static_cast<ChooserAnswer*>(data);
    answer->answered = true;
    if (response != GTK_RESPONSE_ACCEPT)
        return;
    gchar* folder = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    answer->folder = folder ? folder : "";
    g_free(folder);
}

}  // namespace

wxString AskForFolder(wxWindow* parent, const wxString& message, const wxString& startFolder, long style)
{
    // GTK is given the start folder as its bytes on disk, not through the framework's text.
    wxDirDialog dialog(parent, message, wxString(), style);
    GtkWidget* chooser = static_cast<GtkWidget*>(dialog.GetHandle());
    if (!startFolder.empty())
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), PathToBytes(startFolder).c_str());
    ChooserAnswer answer;
    const gulong handler = g_signal_connect(chooser, "response", G_CALLBACK(KeepChosenBytes), &answer);
    const int result = dialog.ShowModal();
    g_signal_handler_disconnect(chooser, handler);
    if (result != wxID_OK)
        return wxString();
    // A modal hook (tests) can answer without GTK's chooser ever being shown: the framework's
    // path is then the answer.
    return answer.answered ? PathFromBytes(answer.folder) : dialog.GetPath();
}
