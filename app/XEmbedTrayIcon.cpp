#include "app/XEmbedTrayIcon.h"

#include "app/TrayMenu.h"
#include "resources/Icons.h"

#include <wx/menu.h>
#include <wx/taskbar.h>

namespace {

// Menu ids clear of the toolkit's own.
int MenuId(TrayMenuChoice choice)
{
    return wxID_HIGHEST + int(choice);
}

}  // namespace

class XEmbedTrayIcon::Icon : public wxTaskBarIcon {
public:
    explicit Icon(XEmbedTrayIcon& owner) : m_owner(owner)
    {
        // GTK delivers LEFT_DCLICK for a left click; a right click asks for the menu.
        Bind(wxEVT_TASKBAR_LEFT_DCLICK, &Icon::OnClick, this);
        Bind(wxEVT_MENU, &Icon::OnMenu, this);
    }

protected:
    wxMenu* CreatePopupMenu() override
    {
        auto* menu = new wxMenu;
        for (const TrayMenuEntry& entry : TrayMenuEntries())
            menu->Append(MenuId(entry.choice), entry.label);
        return menu;
    }

private:
    void OnClick(wxTaskBarIconEvent& event)
    {
        m_owner.Command(TrayCommand::Activate);
        event.Skip();
    }

    void OnMenu(wxCommandEvent& event)
    {
        CarryOut(TrayMenuChoice(event.GetId() - wxID_HIGHEST),
                 {[this](TrayCommand command) { m_owner.Command(command); }, m_owner.m_showJournal});
    }

    XEmbedTrayIcon& m_owner;
};

XEmbedTrayIcon::XEmbedTrayIcon(std::function<void()> showJournal)
    : m_icon(std::make_unique<Icon>(*this)),
      m_showJournal(std::move(showJournal)),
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
