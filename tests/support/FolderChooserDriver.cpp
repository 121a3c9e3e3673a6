#include "FolderChooserDriver.h"

#include <wx/dirdlg.h>

#include <gtk/gtk.h>

#include <gtest/gtest.h>

namespace {

const auto GiveUpAfter = std::chrono::seconds(20);
const int PollMilliseconds = 10;
const int TicksBetweenPicks = 20;

std::string TakeString(gchar* text)
{
    std::string bytes = text ? text : "";
    g_free(text);
    return bytes;
}

}  // namespace

FolderChooserDriver::FolderChooserDriver(std::string folder, int response, std::string startsIn)
    : m_folder(std::move(folder)), m_response(response), m_startsIn(std::move(startsIn)),
      m_deadline(std::chrono::steady_clock::now() + GiveUpAfter)
{
    Register();
    Start(PollMilliseconds);
}

FolderChooserDriver::~FolderChooserDriver()
{
    Stop();
    Unregister();
}

// The framework's native dialogs are not in its list of windows: the modal hook names them.
int FolderChooserDriver::Enter(wxDialog* dialog)
{
    if (auto* folderDialog = wxDynamicCast(dialog, wxDirDialog))
        m_dialog = folderDialog;
    return wxID_NONE;  // shown for real
}

void FolderChooserDriver::Exit(wxDialog* dialog)
{
    if (dialog == m_dialog)
        m_dialog = nullptr;
}

// Runs in the dialog's modal loop: one step per tick, so GTK can load the folders between them.
void FolderChooserDriver::Notify()
{
    if (m_answered)
        return;
    wxDirDialog* dialog = m_dialog;
    const bool late = std::chrono::steady_clock::now() > m_deadline;
    if (!dialog || !gtk_widget_get_mapped(static_cast<GtkWidget*>(dialog->GetHandle()))) {
        if (late) {
            Stop();
            ADD_FAILURE() << "no folder dialog opened";
        }
        return;
    }
    GtkWidget* widget = static_cast<GtkWidget*>(dialog->GetHandle());
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
    if (!m_startNoted) {
        m_startFolder = TakeString(gtk_file_chooser_get_current_folder(chooser));
        if (m_startFolder != m_startsIn && !late)
            return;  // still opening the start folder
        m_startNoted = true;
    }
    const bool ready = m_folder.empty() || TakeString(gtk_file_chooser_get_filename(chooser)) == m_folder;
    if (!ready && !late) {
        // GTK selects the folder once its parent has loaded; a load still running from the
        // start can drop that wish, so it is repeated now and then until the folder is selected.
        if (m_ticksSincePick++ % TicksBetweenPicks == 0)
            gtk_file_chooser_set_filename(chooser, m_folder.c_str());
        return;
    }
    if (!ready)
        ADD_FAILURE() << "the folder dialog never selected " << m_folder;
    m_answered = true;
    Stop();
    gtk_dialog_response(GTK_DIALOG(widget), ready ? m_response : GTK_RESPONSE_CANCEL);
}
