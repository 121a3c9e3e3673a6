// Answers modal dialogs in tests. A dialog that a test did not announce with wxTEST_DIALOG
// is cancelled at once and fails the test, instead of blocking it.
#pragma once

#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <gtest/gtest.h>

class wxTestingModalHook;
class TestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS TestModalHook
#include <wx/testing.h>

class TestModalHook : public wxTestingModalHook {
public:
    TestModalHook(const char* file = nullptr, int line = 0, const char* func = nullptr)
        : wxTestingModalHook(file, line, func) {}

protected:
    int Enter(wxDialog* dialog) override
    {
        const int answer = wxTestingModalHook::Enter(dialog);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_string(); }
};

// While an object of this class lives, dialogs that no wxTEST_DIALOG announced are shown for
// real instead of being cancelled: for tests that drive GTK's own dialog themselves.
class RealDialogsShown {
public:
    RealDialogsShown() { ++s_count; }
    ~RealDialogsShown() { --s_count; }
    RealDialogsShown(const RealDialogsShown&) = delete;
    RealDialogsShown& operator=(const RealDialogsShown&) = delete;
    static bool Any() { return s_count > 0; }

private:
    static inline int s_count = 0;
};

// Folder dialogs: the test names the folder the user picks (or cancels with wxID_CANCEL).
template <>
class wxExpectModal<wxDirDialog> : public wxExpectModalBase<wxDirDialog> {
public:
    explicit wxExpectModal(const wxString& path, int id = wxID_OK) : m_path(path), m_id(id) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override
    {
        dialog->wxDirDialogBase::SetPath(m_path);
        return m_id;
    }

    wxString m_path;
    int m_id;
};

// Message boxes: answers with `id` and remembers what was shown.
struct SeenMessage {
    wxString message;
    wxString caption;
    long style = 0;
};

class ExpectMessage : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMessage(int id, SeenMessage* seen = nullptr) : m_id(id), m_seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        if (m_seen) {
            m_seen->message = dialog->GetMessage();
            m_seen->caption = dialog->GetTitle();
            m_seen->style = dialog->GetMessageDialogStyle();
        }
        return m_id;
    }

    int m_id;
    SeenMessage* m_seen;
};
