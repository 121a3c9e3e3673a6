// The tray menu's entries in both languages and where each choice leads, and the journal's
// opening: a journal that is not there yet is said, never created, and the viewer is not asked.
#include "app/JournalViewer.h"
#include "app/TrayMenu.h"
#include "text/Language.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

// The interface language is process-wide state, so each test hands it back as English. Without
// that, a test that ends in Chinese would change the texts the next one sees.
class TrayMenuTest : public ::testing::Test {
protected:
    void TearDown() override { SetUiLanguage(wxLANGUAGE_ENGLISH); }
};

TEST_F(TrayMenuTest, TheEntriesSpeakBothLanguagesAndLeadToTheirCommands)
{
    struct Case {
        int language;
        std::vector<wxString> labels;
    };
    // Labels stand in menu order, because the vectors are compared whole: a moved, missing or
    // extra entry fails as a wrong word does.
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, {"Show Brisvane", "Show run journal", "Exit"}},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, {wxString::FromUTF8("显示Brisvane"), wxString::FromUTF8("显示运行日志"),
                                         wxString::FromUTF8("退出")}},
    };
    for (const Case& c : cases) {
        SetUiLanguage(c.language);
        std::vector<wxString> labels;
        for (const TrayMenuEntry& entry : TrayMenuEntries())
            labels.push_back(entry.label);
        EXPECT_EQ(labels, c.labels);
    }

    // The loop above leaves the interface in Chinese, so the choices are carried out under Chinese
    // labels. The journal entry must reach the second callback, not the command one, and an
    // unexpected command shows up as "other".
    std::vector<std::string> done;
    const TrayMenuActions actions{
        [&](TrayCommand command) {
            done.push_back(command == TrayCommand::Exit         ? "exit"
                           : command == TrayCommand::ShowWindow ? "show"
                                                                : "other");
        },
        [&] { done.push_back("journal"); }};
    for (const TrayMenuEntry& entry : TrayMenuEntries())
        CarryOut(entry.choice, actions);
    EXPECT_EQ(done, (std::vector<std::string>{"show", "journal", "exit"}));
}

// Keeps what is logged, for the test to read.
class LogKeeper : public wxLog {
public:
    // The keeper takes over as log target for its own lifetime and puts the previous one back at
    // the end. It must therefore be created before the call whose messages are wanted.
    LogKeeper() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogKeeper() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::pair<wxLogLevel, wxString>> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override { messages.emplace_back(level, text); }

private:
    wxLog* m_previous;
};

TEST_F(TrayMenuTest, TheJournalOpensWhenItExistsAndIsSaidMissingOtherwise)
{
    ScratchDir dir;
    const std::string existing(dir / "journal.log");
    WriteFile(existing, "a run\n");
    // Two folder levels are absent here, so the check after the loop can tell whether even the
    // parent folders were made.
    const std::string missing(dir / "state/brisvane/journal.log");
    struct Case {
        const char* name;
        std::string path;
        bool openerWorks;
        std::vector<std::string> opened;
        wxLogLevel level;        // of the one message; wxLOG_Max: none
        const char* saysPart;    // in that message
    };
    const Case cases[] = {
        {"there", existing, true, {existing}, wxLOG_Max, ""},
        {"not there yet", missing, true, {}, wxLOG_Message, "No run has been recorded yet"},
        {"no place for a journal", "", true, {}, wxLOG_Message, "No run has been recorded yet"},
        {"the viewer cannot start", existing, false, {existing}, wxLOG_Warning, "no viewer here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> opened;
        LogKeeper log;
        // The opener sets an error text even when it reports success. The first case thus also
        // proves that the text is ignored unless the opener returns false.
        ShowRunJournal(c.path, [&](const std::string& path, std::string& error) {
            opened.push_back(path);
            error = "no viewer here";
            return c.openerWorks;
        });
        // wxLog may still hold messages back, so they are flushed before being counted.
        wxLog::FlushActive();
        EXPECT_EQ(opened, c.opened);
        if (c.level == wxLOG_Max) {
            EXPECT_TRUE(log.messages.empty());
        } else {
            // A fatal check, since messages[0] must not be read from an empty list.
            ASSERT_EQ(log.messages.size(), 1u);
            EXPECT_EQ(log.messages[0].first, c.level);
            EXPECT_NE(log.messages[0].second.find(c.saysPart), wxString::npos) << log.messages[0].second;
            // An empty path would be found in any text, so there is nothing to check.
            if (!c.path.empty()) {
                EXPECT_NE(log.messages[0].second.find(wxString::FromUTF8(c.path)), wxString::npos);
            }
        }
    }
    EXPECT_FALSE(wxDirExists(dir / "state")) << "the missing journal's folder was made";
}

}  // namespace
