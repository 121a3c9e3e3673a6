#include "app/XEmbedTrayIcon.h"

#include "resources/Icons.h"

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

XEmbedTrayIcon::XEmbedTrayIcon()
    : m_icon(std::make_unique<Icon>(*this)),
      m_idle(LoadProgramIcon("A")),
      m_busy(LoadProgramIcon("iconprocessing"))
{
}

XEmbedTrayIcon::~XEmbedTrayIcon()
{
    if (IsShown())
        m_icon->RemoveIcon();
}

void XEmbedTrayIcon::Display(const TrayChange&)
{
    // wxTaskBarIcon sets picture and tooltip together; it has no call for the tooltip alone.
    m_icon->SetIcon(Activity() == TrayActivity::Busy ? m_busy : m_idle, Tooltip());
}

void XEmbedTrayIcon::Withdraw()
{
    m_icon->RemoveIcon();
}
