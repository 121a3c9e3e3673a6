// Where no notification area exists, hiding would leave no way back to the window: the
// program minimises it instead, and the window manager keeps it within reach.
#include "AppFixture.h"

#include "PrivateDisplay.h"

#include <cstdlib>

namespace {

class NoTrayHostTest : public AppFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display.Name().empty()) << "no private display";
        screen = std::make_unique<Desktop>(display.Name().c_str());
        WriteIni(IniText().Source("s0", Folder("s0")).Task("s0", "b0", Folder("out")));
        program = std::make_unique<ProgramRun>(work.Path(), std::vector<std::string>{},
                                               std::vector<std::string>{"DISPLAY=" + display.Name()});
        ASSERT_TRUE(PollUntil([&] { return screen->StateOf(WindowTitle()) == ClientState::Normal; }))
            << "the window never came up";
    }
    // The state of the window over a while: it must not change once it is minimised.
    ClientState StateAfterSettling()
    {
        ClientState state = screen->StateOf(WindowTitle());
        PollUntil([&] { return screen->StateOf(WindowTitle()) != ClientState::Iconic; },
                  std::chrono::milliseconds(1500));
        return state == ClientState::Iconic ? screen->StateOf(WindowTitle()) : state;
    }

    PrivateDisplay display;
    std::unique_ptr<Desktop> screen;
    std::unique_ptr<ProgramRun> program;
};

TEST_F(NoTrayHostTest, MinimisingLeavesTheWindowMinimisedNotWithdrawn)
{
    screen->RequestMinimise(screen->FindClient(WindowTitle()));
    ASSERT_TRUE(PollUntil([&] { return screen->StateOf(WindowTitle()) == ClientState::Iconic; }));
    EXPECT_EQ(StateAfterSettling(), ClientState::Iconic);

    screen->RequestClose(screen->FindClient(WindowTitle()));
    ASSERT_TRUE(program->WaitForExit());
    EXPECT_EQ(program->ExitStatus(), 0);
}

TEST_F(NoTrayHostTest, TheHideButtonMinimisesTheWindow)
{
    // The Hide button has the focus and is the default button.
    const std::string command = "DISPLAY=" + display.Name() + " xdotool windowactivate --sync " +
                                std::to_string(screen->FindClient(WindowTitle())) + " key Return";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(PollUntil([&] { return screen->StateOf(WindowTitle()) == ClientState::Iconic; }))
        << "Hide did not minimise the window";
    EXPECT_EQ(StateAfterSettling(), ClientState::Iconic);

    screen->RequestClose(screen->FindClient(WindowTitle()));
    ASSERT_TRUE(program->WaitForExit());
    EXPECT_EQ(program->ExitStatus(), 0);
}

}  // namespace
