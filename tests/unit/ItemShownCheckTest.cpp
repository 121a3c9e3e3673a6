// Whether the tray item a watcher accepted is really shown. GNOME Shell's AppIndicator
// extension can accept RegisterStatusNotifierItem and never show the item (6 of 18 quick
// restarts): it then never reads the item's picture, and registering again made it appear. A
// real shell cannot be made to do that on demand, so the decision is tested here.
#include "app/ItemShownCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = ItemShownCheck::Action;

TEST(ItemShownCheckTest, AnItemNobodyReadsIsRegisteredOnceMoreThenNotTrusted)
{
    // Steps: 'R' registered, 'P' a host read the picture, 'W' the wait ended.
    struct Case {
        const char* name;
        std::string steps;
        std::vector<Action> actions;  // what each 'W' asked for, in order
        bool mayBeShown;
    };
    const Case cases[] = {
        {"a host reads at once", "RPW", {Action::None}, true},
        {"nobody reads: once more", "RW", {Action::RegisterAgain}, true},
        {"read after the second registration", "RWPW", {Action::RegisterAgain, Action::None}, true},
        {"nobody reads twice: given up", "RWW", {Action::RegisterAgain, Action::GiveUp}, false},
        {"no more registrations after giving up", "RWWW", {Action::RegisterAgain, Action::GiveUp, Action::None}, false},
        {"a late read makes it shown again", "RWWP", {Action::RegisterAgain, Action::GiveUp}, true},
        {"a registration again waits for a new read", "RPRW", {Action::RegisterAgain}, true},
        {"a new item after giving up is waited for again", "RWWRW",
         {Action::RegisterAgain, Action::GiveUp, Action::RegisterAgain}, true},
        {"nothing registered yet", "W", {Action::None}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemShownCheck check;
        std::vector<Action> actions;
        for (char step : c.steps) {
            if (step == 'R')
                check.Registered();
            else if (step == 'P')
                check.PictureRead();
            else
                actions.push_back(check.WaitEnded());
        }
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(check.MayBeShown(), c.mayBeShown);
    }
}

}  // namespace
