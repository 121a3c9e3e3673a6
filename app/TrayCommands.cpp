#include "app/TrayCommands.h"

#include "app/CloseSignals.h"
#include "ui/MainFrame.h"

#include <wx/weakref.h>

TrayIcon::CommandHandler TrayCommandsFor(MainFrame* frame)
{
    wxWeakRef<MainFrame> window(frame);
    return [window](TrayCommand command) {
        MainFrame* w = window;
        if (!w || w->IsBeingDeleted())
            return;
        switch (command) {
        case TrayCommand::Activate:
        case TrayCommand::ShowWindow:
            w->RestoreNearCursor();
            break;
        case TrayCommand::Exit:
            QueueCloseRequest();
            break;
        case TrayCommand::TrayGone:
            // Withdrawn to a tray that is no more: minimised instead, it stays in the window list.
            if (!w->IsShown()) {
                w->ShowAgain();
                w->Iconize(true);
            }
            break;
        }
    };
}
