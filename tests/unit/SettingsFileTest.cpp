// Brisvane.ini as the program writes and reads it: escaping, encoding, numbers and flags,
// environment references and the order of groups.
#include "TestSupport.h"
#include "settings/SettingsFile.h"

#include <wx/arrstr.h>
#include <wx/config.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each test gets its own scratch folder and a settings store on a file inside it. Values either go
// in through the store and are read after Reopen, so that they come from the file, or raw text is
// placed with WriteIni and read through the store. The scratch folder is declared first because
// the store is built from its path; members are destroyed in reverse order, so the folder outlives
// the store.
class SettingsFileTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    ScopedSettings settings{scratch.Path()};

    // Reopening after the file is replaced makes the store take in the new text instead of
    // answering from what it had read before.
    void WriteIni(const std::string& text)
    {
        WriteFile(settings.FilePath(), text);
        settings.Reopen();
    }

    // Returns the direct subgroups of a path in the order the store yields them, unsorted, so the
    // order itself can be tested. Enumeration works on the store's current path, which is why that
    // is moved there and then put back to the root.
    wxArrayString GroupsOf(const wxString& path)
    {
        wxConfigBase* config = &settings.Store();
        config->SetPath(path);
        wxArrayString names;
        wxString name;
        long cookie = 0;
        for (bool more = config->GetFirstGroup(name, cookie); more; more = config->GetNextGroup(name, cookie))
            names.push_back(name);
        config->SetPath("/");
        return names;
    }
};

TEST_F(SettingsFileTest, WhatTheProgramWritesReadsBackUnchanged)
{
    // Brackets, equals sign, hash and semicolon all have a meaning in INI syntax, so this name
    // survives only if it is escaped on writing and unescaped on reading.
    const wxString group = wxString::FromUTF8("/workingfolders/odd[]=#;name");
    const wxString path = wxString::FromUTF8("/home/ann/Données/数据 \\share\\x");
    const wxString masks = "*\\~*;*\\tmp\\*";
    WriteText(settings.Store(), group + "/path", path);
    WriteText(settings.Store(), group + "/backupfolders/B/textctrlexclude", masks);
    WriteNumber(settings.Store(), group + "/backupfolders/B/textctrlevery", 90);
    WriteFlag(settings.Store(), group + "/backupfolders/B/checkboxclear", true);
    settings.Reopen();

    const std::string file = ReadFile(settings.FilePath());
    // The value holds \share\x with single backslashes; the literal here stands for \\share\\x,
    // the doubled form in the file.
    EXPECT_NE(file.find("\\\\share\\\\x"), std::string::npos) << "backslashes are stored doubled:\n" << file;
    EXPECT_NE(file.find("数据"), std::string::npos) << "text is stored as UTF-8:\n" << file;
    EXPECT_NE(file.find("checkboxclear=1"), std::string::npos) << file;

    EXPECT_EQ(ReadText(settings.Store(), group + "/path", ""), path);
    EXPECT_EQ(ReadText(settings.Store(), group + "/backupfolders/B/textctrlexclude", ""), masks);
    // The defaults, 60 here and false below, differ from the stored 90 and true, so a lost key
    // cannot pass as a value read back.
    EXPECT_EQ(ReadNumber(settings.Store(), group + "/backupfolders/B/textctrlevery", 60), 90);
    EXPECT_TRUE(ReadFlag(settings.Store(), group + "/backupfolders/B/checkboxclear", false));
    const wxString expectedGroup = wxString::FromUTF8("odd[]=#;name");
    EXPECT_EQ(GroupsOf("/workingfolders"), wxArrayString(1, &expectedGroup));

    // Writing back what was read gives the same file again.
    WriteText(settings.Store(), group + "/path", "changed");
    // The original path is written only if "changed" was read back; otherwise an empty value goes
    // in and the byte comparison below fails.
    WriteText(settings.Store(), group + "/path", ReadText(settings.Store(), group + "/path", "") == "changed" ? path : wxString());
    settings.Reopen();
    EXPECT_EQ(ReadFile(settings.FilePath()), file);
}

TEST_F(SettingsFileTest, NumbersAndFlagsThatAreNotDecimalReadAsTheDefault)
{
    WriteIni("[t]\nabc=abc\nmixed=12abc\nempty=\nnumber=42\nnegative=-3\nseven=7\nzero=0\n");
    struct Case {
        const char* key;
        long expected;
    };
    // A number counts only if the whole text is one: "12abc" gives the default 60, not its leading
    // 12.
    const Case numbers[] = {{"abc", 60}, {"mixed", 60}, {"empty", 60}, {"missing", 60},
                            {"number", 42}, {"negative", -3}};
    for (const Case& c : numbers)
        EXPECT_EQ(ReadNumber(settings.Store(), wxString("/t/") + c.key, 60), c.expected) << c.key;
    EXPECT_TRUE(ReadFlag(settings.Store(), "/t/seven", false));
    EXPECT_FALSE(ReadFlag(settings.Store(), "/t/zero", true));
    // Text that is no number is read with both defaults, since one alone could not tell the
    // default from a fixed answer.
    EXPECT_TRUE(ReadFlag(settings.Store(), "/t/abc", true));
    EXPECT_FALSE(ReadFlag(settings.Store(), "/t/abc", false));
}

TEST_F(SettingsFileTest, DefaultsAreNeverWrittenBack)
{
    WriteIni("[global]\nelapsed=5\n");
    const std::string before = ReadFile(settings.FilePath());
    EXPECT_EQ(ReadNumber(settings.Store(), "/global/indexworkingfolder", 0), 0);
    EXPECT_EQ(ReadText(settings.Store(), "/workingfolders/x/path", "dflt"), "dflt");
    // Looks for the key in the open store; the comparison after Reopen does the same for the file.
    EXPECT_FALSE(settings.Store().Exists("/global/indexworkingfolder"));
    settings.Reopen();
    EXPECT_EQ(ReadFile(settings.FilePath()), before);
}

TEST_F(SettingsFileTest, EnvironmentReferencesExpandWhenSet)
{
    setenv("BRISVANE_TEST_DRIVE", "/media/ann", 1);
    unsetenv("BRISVANE_TEST_UNSET");
    WriteIni("[t]\nset=$BRISVANE_TEST_DRIVE/Safe\nbraced=${BRISVANE_TEST_DRIVE}/Safe\nunset=$BRISVANE_TEST_UNSET/Safe\n");
    EXPECT_EQ(ReadText(settings.Store(), "/t/set", ""), "/media/ann/Safe");
    EXPECT_EQ(ReadText(settings.Store(), "/t/braced", ""), "/media/ann/Safe");
    // An unset variable leaves its reference as written. Replacing it with nothing would turn the
    // value into "/Safe", a different and absolute path.
    EXPECT_EQ(ReadText(settings.Store(), "/t/unset", ""), "$BRISVANE_TEST_UNSET/Safe");
    // The environment belongs to the whole process, so the variable would otherwise stay set for
    // later tests.
    unsetenv("BRISVANE_TEST_DRIVE");
}

TEST_F(SettingsFileTest, GroupsEnumerateInCaseInsensitiveOrder)
{
    // The file lists the groups out of order. Plain byte order would put D__Work before c__data,
    // because capitals come before small letters; ignoring case puts it last.
    WriteIni("[workingfolders/D__Work]\npath=D\n[workingfolders/c__data]\npath=c\n"
             "[workingfolders/C__Alpha]\npath=C\n[workingfolders/1]\npath=1\n");
    const wxString expected[] = {"1", "C__Alpha", "c__data", "D__Work"};
    EXPECT_EQ(GroupsOf("/workingfolders"), wxArrayString(4, expected));
}

TEST_F(SettingsFileTest, MissingFileIsAnEmptyStore)
{
    EXPECT_FALSE(wxFileExists(settings.FilePath()));
    EXPECT_EQ(ReadNumber(settings.Store(), "/global/elapsed", 0), 0);
    EXPECT_TRUE(GroupsOf("/workingfolders").empty());
}

}  // namespace
