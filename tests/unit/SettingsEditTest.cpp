// Changes to Brisvane.ini land where the toolkit's own INI store would put them: the same
// changes made to the same file through the settings store and through wxFileConfig give the
// same bytes (but for empty lines, which that store drops), the same values and the same order
// of groups. Files written by earlier versions, which used that store, grow as they always did.
#include "SettingsProbe.h"

#include "settings/SettingsStore.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const wxString FilePath = "/nonexistent-folder/Brisvane.ini";

std::unique_ptr<SettingsStore> OurStore(const std::string& bytes)
{
    std::unique_ptr<SettingsStore> store(SettingsStore::FromBytes(FilePath, bytes));
    store->DisableAutoSave();
    return store;
}

std::unique_ptr<wxFileConfig> ToolkitStore(const std::string& bytes)
{
    wxMemoryInputStream input(bytes.data(), bytes.size());
    return std::make_unique<wxFileConfig>(input, wxConvUTF8);
}

std::string Saved(SettingsStore& store)
{
    std::string bytes;
    EXPECT_TRUE(store.SavedBytes(bytes));
    return bytes;
}

// The toolkit store drops empty lines when it reads; the settings store keeps every line.
std::string WithoutEmptyLines(std::string text)
{
    for (size_t at; (at = text.find("\n\n")) != std::string::npos;)
        text.erase(at, 1);
    if (!text.empty() && text[0] == '\n')
        text.erase(0, 1);
    return text;
}

// Group headers with their escapes removed: the toolkit store writes the headers of a renamed
// group and of the groups below it without escapes (they read back the same either way).
std::string HeadersUnescaped(const std::string& text)
{
    std::string out;
    bool header = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || text[i - 1] == '\n')
            header = text[i] == '[';
        if (header && text[i] == '\\' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::string Saved(wxFileConfig& store)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(store.Save(out, wxConvUTF8));
    std::string bytes(size_t(out.GetLength()), '\0');
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Every group that holds an entry, in the store's order of enumeration, entries with their
// values. (Empty groups are left out: the toolkit store makes one in memory for each group a
// read or a deletion names.)
void Outline(wxConfigBase& store, const wxString& group, std::string& out)
{
    store.SetPath(group.empty() ? wxString("/") : group);
    wxString name;
    long cookie = 0;
    for (bool more = store.GetFirstEntry(name, cookie); more; more = store.GetNextEntry(name, cookie))
        out += (group + "/" + name + "=" + store.Read(name, wxString()) + "\n").utf8_string();
    std::vector<wxString> subgroups;
    for (bool more = store.GetFirstGroup(name, cookie); more; more = store.GetNextGroup(name, cookie))
        subgroups.push_back(name);
    for (const wxString& sub : subgroups) {
        store.SetPath(group + "/" + sub);
        if (store.GetNumberOfEntries(true) == 0)
            continue;
        out += ("[" + group + "/" + sub + "]\n").utf8_string();
        Outline(store, group + "/" + sub, out);
    }
}

std::string Outline(wxConfigBase& store)
{
    std::string out;
    Outline(store, wxString(), out);
    store.SetPath("/");
    return out;
}

// Files as the program and people write them.
const char* const Files[] = {
    "",
    "[global]\nelapsed=42\nindexworkingfolder=0\n"
    "[workingfolders]\n"
    "[workingfolders/_home_ann_Documents]\npath=/home/ann/Documents\ndisabled=0\nindexbackupfolder=1\n"
    "[workingfolders/_home_ann_Documents/backupfolders]\n"
    "[workingfolders/_home_ann_Documents/backupfolders/_media_ann_Disk]\npath=/media/ann/Disk\ncheckboxstart=1\n"
    "textctrlexclude=*\\\\~*;*.bak\nstatustext=2 copied, 0 deleted, 0 errors.2026-03-01 09:30:00\n",
    "# my backups\n\n[global]\n; how long since the last run\nelapsed = 7\n\n"
    "[workingfolders]\n[workingfolders/_x]\npath=$HOME/x\n# the stick\n"
    "[workingfolders/_x/backupfolders]\n[workingfolders/_x/backupfolders/_y]\ntextctrlexclude=\" *.iso\"\n"
    "checkboxstart=1\n\n[Zed]\nKey=Value\n",
    "[workingfolders]\n[workingfolders/_B]\npath=/B\n[workingfolders/_a]\npath=/a\n"
    "[workingfolders/_a/backupfolders]\n[workingfolders/_a/backupfolders/_m]\npath=/m\n"
    "[workingfolders/_a/backupfolders/_n]\npath=/n\n# end\n",
};

// Names differ in case from the file's ("/zed" and "[Zed]") and from each other ("_a", "_A").
const char* const Groups[] = {
    "/global",
    "/workingfolders",
    "/workingfolders/_a",
    "/workingfolders/_A/backupfolders",
    "/workingfolders/_a/backupfolders/_m",
    "/workingfolders/_a/backupfolders/_z",
    "/workingfolders/_B",
    "/workingfolders/_c d/backupfolders/_e",
    "/workingfolders/_x/backupfolders/_y",
    "/zed",
    "/x/y/z",
};
const char* const Keys[] = {"path", "Path", "elapsed", "checkboxstart", "odd key", "k=v", "statustext"};
// New names of renamed groups need no escapes: the toolkit store writes a renamed group's
// header without them (it reads back the same either way).
const char* const NewNames[] = {"_n", "_b", "renamed", "_Zz"};
const char* const Values[] = {
    "", "1", "/media/ann/Disk", " leading space", "trailing space ", "\"quoted\"", "back\\slash",
    "tab\there", "two\nlines", "$HOME/x", "caf\xC3\xA9 \xE6\x95\xB0\xE6\x8D\xAE", "a;b=c#d",
};

struct Edit {
    enum Kind { WriteText, WriteNumber, WriteRelative, DeleteGroup, DeleteEntry, MakeGroup, RenameEntry, RenameGroup } kind;
    wxString group;
    wxString key;
    wxString value;
    long number = 0;
};

std::string Describe(const Edit& e)
{
    static const char* const kinds[] = {"write",        "number",       "relative",     "delete group",
                                        "delete entry", "make group",   "rename entry", "rename group"};
    return std::string(kinds[e.kind]) + " " + e.group.utf8_string() + " " + e.key.utf8_string() + " " +
           e.value.utf8_string() + " " + std::to_string(e.number);
}

void Apply(wxConfigBase& store, const Edit& e)
{
    switch (e.kind) {
    case Edit::WriteText: store.Write(e.group + "/" + e.key, e.value); break;
    case Edit::WriteNumber: store.Write(e.group + "/" + e.key, e.number); break;
    case Edit::WriteRelative:
        store.SetPath(e.group.BeforeLast('/'));
        store.Write(e.group.AfterLast('/') + "/" + e.key, e.value);
        store.SetPath("/");
        break;
    // Deletions only of what is there: the toolkit store makes the groups a deletion names in
    // memory, where a later rename would give them headers.
    case Edit::DeleteGroup:
        if (store.HasGroup(e.group))
            store.DeleteGroup(e.group);
        break;
    case Edit::DeleteEntry:
        if (store.HasEntry(e.group + "/" + e.key))
            store.DeleteEntry(e.group + "/" + e.key, false);
        break;
    case Edit::MakeGroup: store.Write(e.group + "/", wxString()); break;
    // Renames name the entry or group in the current group; `value` is the new name.
    case Edit::RenameEntry:
        store.SetPath(e.group);
        store.RenameEntry(e.key, e.value);
        store.SetPath("/");
        break;
    case Edit::RenameGroup:
        store.SetPath(e.group.BeforeLast('/'));
        store.RenameGroup(e.group.AfterLast('/'), e.value);
        store.SetPath("/");
        break;
    }
}

Edit RandomEdit(std::mt19937& random)
{
    auto pick = [&random](const auto& table) {
        return table[std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(random)];
    };
    Edit e;
    e.kind = Edit::Kind(std::uniform_int_distribution<int>(0, 7)(random));
    e.group = wxString::FromUTF8(pick(Groups));
    e.key = wxString::FromUTF8(pick(Keys));
    e.value = wxString::FromUTF8(e.kind == Edit::RenameEntry ? pick(Keys) : e.kind == Edit::RenameGroup ? pick(NewNames) : pick(Values));
    e.number = std::uniform_int_distribution<long>(-5, 5000000000L)(random);
    return e;
}

TEST(SettingsEdits, LandWhereTheToolkitStorePutsThem)
{
    std::mt19937 random(20261215);
    for (const char* file : Files) {
        for (int round = 0; round < 150; ++round) {
            auto ours = OurStore(file);
            auto theirs = ToolkitStore(file);
            ASSERT_TRUE(ours->Problems().empty()) << file;
            std::string done;
            bool renamedGroup = false;
            const int edits = std::uniform_int_distribution<int>(1, 12)(random);
            for (int n = 0; n < edits; ++n) {
                const Edit e = RandomEdit(random);
                done += Describe(e) + "\n";
                renamedGroup = renamedGroup || e.kind == Edit::RenameGroup;
                Apply(*ours, e);
                Apply(*theirs, e);
            }
            SCOPED_TRACE("file:\n" + std::string(file) + "\nedits:\n" + done);
            if (renamedGroup)
                ASSERT_EQ(HeadersUnescaped(WithoutEmptyLines(Saved(*ours))), HeadersUnescaped(Saved(*theirs)));
            else
                ASSERT_EQ(WithoutEmptyLines(Saved(*ours)), Saved(*theirs));
            ASSERT_EQ(Outline(*ours), Outline(*theirs));
            for (const char* group : Groups)
                ASSERT_EQ(ours->HasEntry(wxString(group) + "/path"), theirs->HasEntry(wxString(group) + "/path")) << group;
        }
    }
}

// A key or group of the top level with nothing of its kind to follow goes at the very top:
// anywhere below a header it would belong to that header's group.
TEST(SettingsEdits, TopLevelLinesWithNothingToFollowGoAtTheTop)
{
    struct Case {
        const char* what;
        const char* file;
        const char* key;
        const char* written;
    };
    const Case cases[] = {
        {"a key, the file opening with a header", "[a]\nx=1\n", "/top", "top=v\n[a]\nx=1\n"},
        {"a key, the file opening with a comment", "# mine\n[a]\nx=1\n", "/top", "top=v\n# mine\n[a]\nx=1\n"},
        {"a second key", "top=v\n# mine\n[a]\nx=1\n", "/next", "top=v\nnext=v\n# mine\n[a]\nx=1\n"},
        {"a group, the only header naming a group below one without a header of its own",
         "[workingfolders/_x]\npath=/x\n", "/global/elapsed", "[global]\nelapsed=v\n[workingfolders/_x]\npath=/x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = OurStore(c.file);
        SettingsEntries expected = AllSettings(*store);
        store->Write(c.key, wxString("v"));
        const std::string written = Saved(*store);
        EXPECT_EQ(written, c.written);
        expected[c.key] = "v";
        EXPECT_EQ(AllSettings(*OurStore(written)), expected);
    }
}

// A hand-written file keeps its empty lines, comments and spacing: a change rewrites only the
// line of the value that changed, and a value written again unchanged keeps its line as it is.
TEST(SettingsEdits, AChangeRewritesOnlyItsOwnLine)
{
    const std::string file = "\n# mine\n\n[global]\nelapsed = 7\n\n[workingfolders/_x]\npath =  /x\n  quiet=1 ; no\n\n";
    auto store = OurStore(file);
    EXPECT_EQ(Saved(*store), file);
    store->Write("/global/elapsed", 7L);
    store->Write("/workingfolders/_x/path", wxString("/x"));
    EXPECT_EQ(Saved(*store), file);
    store->Write("/workingfolders/_x/quiet", 0L);
    EXPECT_EQ(Saved(*store), "\n# mine\n\n[global]\nelapsed = 7\n\n[workingfolders/_x]\npath =  /x\nquiet=0\n\n");
}

// Reading or deleting what is not there makes no group: a source or backup folder appears only
// when something is written into it.
TEST(SettingsEdits, NamingAMissingGroupMakesNone)
{
    auto store = OurStore("[workingfolders]\n[workingfolders/_a]\npath=/a\n");
    EXPECT_EQ(store->Read("/workingfolders/_gone/path", wxString("default")), "default");
    EXPECT_FALSE(store->HasEntry("/workingfolders/_gone2/backupfolders/_b/path"));
    EXPECT_FALSE(store->DeleteGroup("/workingfolders/_gone3/backupfolders"));
    EXPECT_FALSE(store->DeleteEntry("/workingfolders/_gone4/path"));
    EXPECT_EQ(SettingsSubgroups(*store, "/workingfolders"), Names{"_a"});
}

// Removing a group removes its lines and those of its subgroups, and nothing else: comments
// stay, and later groups keep their entries.
TEST(SettingsEdits, DeletingAGroupKeepsCommentsAndOtherGroups)
{
    auto store = OurStore("[w]\n[w/a]\npath=/a\n# about a\n[w/a/b]\nk=1\n\n[w/c]\npath=/c\n");
    ASSERT_TRUE(store->DeleteGroup("/w/a"));
    EXPECT_EQ(Saved(*store), "[w]\n# about a\n\n[w/c]\npath=/c\n");
    store->Write("/w/d/path", wxString("/d"));
    EXPECT_EQ(Saved(*store), "[w]\n# about a\n\n[w/c]\npath=/c\n[w/d]\npath=/d\n");
    EXPECT_FALSE(store->DeleteGroup("/w/a"));
}

}  // namespace
