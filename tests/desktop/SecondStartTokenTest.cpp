// A second start passes the activation token its launcher gave it to the running window, which
// hands it to GTK before it presents itself: without it a Wayland shell only says the window
// "is ready" instead of bringing it back. On X11 GTK puts it on the window as its startup id,
// which the test reads.
#include "TrayDesktop.h"

namespace {

class SecondStartTokenTest : public TrayDesktop {};

TEST_F(SecondStartTokenTest, TheLaunchersTokenReachesTheRunningWindow)
{
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        std::string startupId;  // on the running window afterwards
    };
    // In this order: a refused token leaves nothing behind, and each later one replaces the last.
    const Case cases[] = {
        {"a token with control bytes", {"DESKTOP_STARTUP_ID=bad\x1b[2J_TIME5", "XDG_ACTIVATION_TOKEN"}, ""},
        {"a startup id, which GTK takes out of the environment at its start",
         {"DESKTOP_STARTUP_ID=launcher-1_TIME42", "XDG_ACTIVATION_TOKEN"}, "launcher-1_TIME42"},
        {"an activation token before a startup id",
         {"XDG_ACTIVATION_TOKEN=shell/Brisvane/7_TIME43", "DESKTOP_STARTUP_ID=launcher-2_TIME44"},
         "shell/Brisvane/7_TIME43"},
    };
    auto program = StartProgram({}, {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"});
    ASSERT_TRUE(WaitForState(ClientState::Normal));
    const unsigned long window = screen->FindClient(WindowTitle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressHide();
        ASSERT_TRUE(WaitForState(ClientState::Iconic)) << "Hide did not minimise the window";
        auto second = StartProgram({}, c.environment);
        ASSERT_TRUE(second->WaitForExit(kPatience));
        EXPECT_EQ(second->ExitStatus(), 255);
        EXPECT_TRUE(WaitForState(ClientState::Normal)) << "the show request left the window minimised";
        EXPECT_EQ(screen->TextProperty(window, "_NET_STARTUP_ID"), wxString::FromUTF8(c.startupId));
    }
    screen->RequestClose(window);
    ASSERT_TRUE(program->WaitForExit(kPatience));
    EXPECT_EQ(program->ExitStatus(), 0);
}

}  // namespace
