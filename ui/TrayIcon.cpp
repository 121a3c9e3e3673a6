/*
 * Compares requests with the remembered state, so derived classes are called only when something
 * changes.
 */
#include "ui/TrayIcon.h"

void TrayIcon::Show(TrayActivity activity, const wxString& tooltip)
{
    TrayChange change;
    change.appears = !m_shown;
    change.picture = activity != m_activity;
    change.tooltip = tooltip != m_tooltip;
    // Stored before Display, which takes the new picture and tooltip from the getters.
    m_shown = true;
    m_activity = activity;
    m_tooltip = tooltip;
    if (change.appears || change.picture || change.tooltip)
        Display(change);
}

void TrayIcon::Remove()
{
    if (!m_shown)
        return;
    m_shown = false;
    Withdraw();
}

void TrayIcon::Command(TrayCommand command) const
{
    // Calling an empty std::function would throw.
    if (m_handler)
        m_handler(command);
}
