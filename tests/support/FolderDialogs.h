// Folder dialogs answered in tests, remembering what the program asked: the message and the
// dialog's style. (The folder it suggests is not kept where a test could read it on GTK: the
// tests that drive GTK's real dialog read it there.) A folder whose name is not UTF-8 is
// answered as PathFromBytes(bytes), the text the real dialog gives for it.
#pragma once

#include "DialogHooks.h"

struct SeenDirDialog {
    wxString message;
    long style = -1;
};

class ExpectDirDialog : public wxExpectModalBase<wxDirDialog> {
public:
    ExpectDirDialog(const wxString& path, SeenDirDialog* seen, int id = wxID_OK)
        : m_path(path), m_seen(seen), m_id(id) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override
    {
        m_seen->message = dialog->GetMessage();
        m_seen->style = dialog->GetWindowStyleFlag();
        dialog->wxDirDialogBase::SetPath(m_path);
        return m_id;
    }

    wxString m_path;
    SeenDirDialog* m_seen;
    int m_id;
};
