#include "app/XEmbedTrayIcon.h"

#include "resources/Icons.h"

#include <wx/bmpbndl.h>
#include <wx/taskbar.h>

class XEmbedTrayIcon::Icon : public wxTaskBarIcon {
public:
    explicit Icon(XEmbedTrayIcon& owner) : m_owner(owner)
    {
        // GTK delivers LEFT_DCLICK for a left click and RIGHT_DOWN (never RIGHT_UP) for a right click.
        Bind(wxEVT_TASKBAR_LEFT_DCLICK, &Icon::OnClick, this);
        Bind(wxEVT_TASKBAR_RIGHT_DOWN, &Icon::OnClick, this);
    }

private:
    void OnClick(wxTaskBarIconEvent& event)
    {
        m_owner.Command(TrayCommand::Activate);
        event.Skip();
    }

    XEmbedTrayIcon& m_owner;
};

XEmbedTrayIcon::XEmbedTrayIcon() : m_icon(std::make_unique<Icon>(*this)) {}

XEmbedTrayIcon::~XEmbedTrayIcon()
{
    Remove();
}

void XEmbedTrayIcon::Show(TrayActivity activity, const wxString& tooltip)
{
    m_shown = true;
    m_icon->SetIcon(wxBitmapBundle(LoadProgramIcon(activity == TrayActivity::Busy ? "iconprocessing" : "A")), tooltip);
}

void XEmbedTrayIcon::Remove()
{
    if (m_shown)
        m_icon->RemoveIcon();
    m_shown = false;
}
