/*
 * Lists the menu's entries and routes a choice to the window's commands or the journal callback.
 */
#include "app/TrayMenu.h"

#include "text/Texts.h"

std::vector<TrayMenuEntry> TrayMenuEntries()
{
    // Entries appear in this order, not by id: 1, 3, 2.
    return {{TrayMenuChoice::ShowWindow, Tr(texts::TrayShow)},
            {TrayMenuChoice::ShowJournal, Tr(texts::TrayShowJournal)},
            {TrayMenuChoice::Exit, Tr(texts::TrayExit)}};
}

void CarryOut(TrayMenuChoice choice, const TrayMenuActions& actions)
{
    // A value cast from an id outside 1 to 3 matches no case and does nothing.
    switch (choice) {
    case TrayMenuChoice::ShowWindow:
        actions.command(TrayCommand::ShowWindow);
        break;
    case TrayMenuChoice::Exit:
        actions.command(TrayCommand::Exit);
        break;
    case TrayMenuChoice::ShowJournal:
        if (actions.showJournal)
            actions.showJournal();
        break;
    }
}
