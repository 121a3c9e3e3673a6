// The texts of a run built from the engine's reports: status line, task summary, failures,
// in both languages.
#include "TestSupport.h"

#include "text/Language.h"
#include "text/RunTexts.h"

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Builds progress, task result and error values by hand, with no run behind them, and compares the
// exact wording that ProgressText, TaskEndText and EngineErrorText give for them. Most checks walk
// a table of cases, switching the interface language before a text is made where both languages
// matter. That language is state the tests share, so the fixture puts English back after each one.
// A test that compares English wording without choosing a language depends on this.
class RunTextsTest : public ::testing::Test {
protected:
    // GoogleTest calls this after a failed assertion too, so a test that stops while Chinese is
    // set does not pass it on to the next.
    void TearDown() override { SetUiLanguage(wxLANGUAGE_ENGLISH); }
};

engine::Progress At(engine::Phase phase, std::size_t count, int percent)
{
    engine::Progress progress;
    progress.phase = phase;
    progress.count = count;
    progress.percent = percent;
    return progress;
}

TEST_F(RunTextsTest, ProgressTextOfEveryPhaseInBothLanguages)
{
    struct Case {
        int language;
        engine::Phase phase;
        const char* text;  // UTF-8
    };
    using engine::Phase;
    // Every row gets count 120 and percent 45, so the two preparing phases also prove that they
    // leave both out. Only Copying names source and backup; Listing shows the source, the clearing
    // phases the backup.
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, Phase::Listing, "Preparing /home/ann ..."},
        {wxLANGUAGE_ENGLISH, Phase::Copying, "/home/ann->/media/b(120) 45%"},
        {wxLANGUAGE_ENGLISH, Phase::PreparingClear, "Preparing /media/b ..."},
        {wxLANGUAGE_ENGLISH, Phase::ClearingFiles, "Checking /media/b(120) 45%"},
        {wxLANGUAGE_ENGLISH, Phase::ClearingFolders, "Clearing subfolders /media/b(120) 45%"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, Phase::Listing, "准备/home/ann ..."},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, Phase::Copying, "/home/ann->/media/b(120) 45%"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, Phase::PreparingClear, "准备清理/media/b ..."},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, Phase::ClearingFiles, "正在清理/media/b(120) 45%"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, Phase::ClearingFolders, "清理子目录/media/b(120) 45%"},
    };
    for (const Case& c : cases) {
        SetUiLanguage(c.language);
        // The expected bytes are decoded explicitly, since a plain char pointer would be converted
        // by the current locale and could spoil the Chinese texts.
        EXPECT_EQ(ProgressText(At(c.phase, 120, 45), "/home/ann", "/media/b"), wxString::FromUTF8(c.text))
            << int(c.phase) << " in " << c.language;
    }
}

TEST_F(RunTextsTest, TaskEndTextIsTheSummaryTheErrorOrEmptyMessageOrNothing)
{
    // A local time: it goes into the result as ticks, and the summary must turn it back into the
    // same local 21:07:45.
    const wxDateTime when(14, wxDateTime::Jun, 2005, 21, 7, 45);
    engine::TaskResult done;
    done.counters = {3, 0, 1};
    done.endedAt = when.GetTicks();
    // Keeps the counters 3, 0, 1, so the message for an empty listing must win over a summary that
    // could have been written.
    engine::TaskResult empty = done;
    empty.listedNothing = true;
    engine::TaskResult skipped = done;
    skipped.skipped = true;
    // With both flags set the message still appears; skipped alone gives an empty text.
    engine::TaskResult emptyAndSkipped = empty;
    emptyAndSkipped.skipped = true;

    struct Case {
        int language;
        const engine::TaskResult* result;
        const char* text;
    };
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, &done, "3 copied, 0 deleted, 1 errors.2005-06-14 21:07:45"},
        {wxLANGUAGE_ENGLISH, &empty, "Error or empty '/home/ann'!"},
        {wxLANGUAGE_ENGLISH, &skipped, ""},
        {wxLANGUAGE_ENGLISH, &emptyAndSkipped, "Error or empty '/home/ann'!"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, &done, "复制3 删除0 出错1 2005-06-14 21:07:45"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, &empty, "出错或空目录'/home/ann'!"},
    };
    for (const Case& c : cases) {
        SetUiLanguage(c.language);
        EXPECT_EQ(TaskEndText(*c.result, "/home/ann"), wxString::FromUTF8(c.text));
    }
}

TEST_F(RunTextsTest, FailuresNameThePathAndTheSystemsReason)
{
    engine::EngineError copy;
    copy.kind = engine::ErrorKind::CopyFailed;
    copy.path = "/home/ann/a.txt";
    copy.other = "/media/b/a.txt";
    copy.error = ENOSPC;
    engine::EngineError folder;
    folder.kind = engine::ErrorKind::FolderNotCreated;
    folder.path = "/media/b/sub";
    folder.error = EACCES;
    engine::EngineError unreadable;
    unreadable.kind = engine::ErrorKind::UnreadableFolder;
    unreadable.path = "/home/ann/locked";
    unreadable.error = EACCES;
    // An empty path must be shown as '/', not as empty quotes.
    engine::EngineError root = unreadable;
    root.path.clear();
    engine::EngineError oddName = copy;
    oddName.path = "/home/ann/caf\xE9";  // Latin-1, not UTF-8

    struct Case {
        const engine::EngineError* error;
        wxString text;
    };
    // The numbers 28 and 13 are written out as Linux has them, while the reason is asked of the
    // system because its wording can vary. An unreadable folder carries EACCES too, yet its text
    // gives neither number nor reason.
    const Case cases[] = {
        {&copy, "Failed to copy the file '/home/ann/a.txt' to '/media/b/a.txt' (error 28: " +
                    wxSysErrorMsgStr(ENOSPC) + ")"},
        {&folder, "Directory '/media/b/sub' couldn't be created (error 13: " + wxSysErrorMsgStr(EACCES) + ")"},
        {&unreadable, "Can not enumerate files in directory '/home/ann/locked'"},
        {&root, "Can not enumerate files in directory '/'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngineErrorText(*c.error), c.text);
    // A name that is not UTF-8 still shows, not as an empty path.
    EXPECT_TRUE(EngineErrorText(oddName).StartsWith("Failed to copy the file '/home/ann/caf"));
    // wxString::FromUTF8 returns an empty string for invalid bytes, so a path converted that way
    // alone would leave '' in the message.
    EXPECT_FALSE(EngineErrorText(oddName).Contains("''"));
}

// Every kind of failure names its path in both languages; a refusal of the drive is said in
// plain words in place of the driver's.
TEST_F(RunTextsTest, EveryFailureNamesItsPathAndRefusalsArePlain)
{
    // Walks the enum by number from 0, so FolderNamedLikeFile must stay its last value: a kind
    // added after it would not be tested here.
    for (int kind = 0; kind <= int(engine::ErrorKind::FolderNamedLikeFile); ++kind) {
        engine::EngineError error;
        error.kind = engine::ErrorKind(kind);
        error.path = "/media/b/x";
        // Differs from path, so a text that names only the other file fails the check.
        error.other = "/media/b/y";
        for (const int language : {wxLANGUAGE_ENGLISH, wxLANGUAGE_CHINESE_SIMPLIFIED}) {
            SetUiLanguage(language);
            EXPECT_TRUE(EngineErrorText(error).Contains("'/media/b/x'")) << kind << ": " << EngineErrorText(error);
        }
    }
    // The loop above ends in Chinese, and the texts below are compared in English.
    SetUiLanguage(wxLANGUAGE_ENGLISH);
    engine::EngineError big;
    big.kind = engine::ErrorKind::CopyFailed;
    big.path = "/home/ann/big.iso";
    big.other = "/media/b/big.iso";
    big.error = EPERM;
    // The refusal takes the place of the whole bracket: although EPERM is set, neither its number
    // nor the system's reason may appear.
    big.refusal = engine::TargetRefusal::TooLarge;
    EXPECT_EQ("Failed to copy the file '/home/ann/big.iso' to '/media/b/big.iso' (too large for this drive's file system)",
              EngineErrorText(big));
    engine::EngineError silent;
    silent.kind = engine::ErrorKind::DriveNotAnswering;
    silent.path = "/mnt/share/backup";
    EXPECT_EQ("The drive or share of the backup folder '/mnt/share/backup' does not answer: the task was stopped and "
              "nothing was cleared",
              EngineErrorText(silent));
    engine::EngineError record;
    record.kind = engine::ErrorKind::RecordNotWritten;
    record.path = "/media/b/.brisvane-orphans";
    record.error = EROFS;
    EXPECT_EQ("Failed to write '/media/b/.brisvane-orphans': the ages of files without a source are not kept (error " +
                  wxString::Format("%d: ", EROFS) + wxSysErrorMsgStr(EROFS) + ")",
              EngineErrorText(record));
}

}  // namespace
