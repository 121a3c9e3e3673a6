/*
 * Passes tray commands to a replaceable handler, which starts out as the one acting on the main
 * window.
 */
#include "app/TrayIcon.h"

#include "app/Globals.h"
#include "platform/CloseSignals.h"
#include "ui/MainFrame.h"

TrayIcon::TrayIcon() : m_handler(&CarryOutTrayCommand) {}

TrayIcon::~TrayIcon() = default;

void TrayIcon::Command(TrayCommand command) const
{
    // Calling an empty std::function throws, so with no handler set the command is dropped.
    if (m_handler)
        m_handler(command);
}

void CarryOutTrayCommand(TrayCommand command)
{
    MainFrame* frame = g_mainFrame;
    // The global is looked up at each command, so one that arrives without a window or during its
    // deletion does nothing.
    if (!frame || frame->IsBeingDeleted())
        return;
    switch (command) {
    case TrayCommand::Activate:
    case TrayCommand::ShowWindow:
        frame->RestoreNearCursor();
        break;
    case TrayCommand::Exit:
        QueueCloseRequest();
        break;
    case TrayCommand::TrayGone:
        // Withdrawn to a tray that is no more: minimised instead, it stays in the window list.
        if (!frame->IsShown()) {
            frame->ShowAgain();
            frame->Iconize(true);
        }
        break;
    }
}
