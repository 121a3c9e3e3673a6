// A task's options as one value, and the table that says where each one is stored and what
// it is when the file does not say: the one place its defaults are written.
#pragma once

#include <wx/string.h>

// A task: the backup folder at position `backup` of the source folder at position `source`.
// Either index may be out of range (-1 when nothing is selected); such a task has no stored
// options and reads as the defaults.
struct TaskRef {
    int source = -1;
    int backup = -1;

    bool operator==(const TaskRef& other) const { return source == other.source && backup == other.backup; }
    bool operator!=(const TaskRef& other) const { return !(*this == other); }
};

struct TaskOptions {
    // Every option at its default: the constructor fills each member from taskOptionTable,
    // which must name every member.
    TaskOptions();

    bool disabled;
    bool whenStart;
    bool whenExit;
    bool every;
    long everyMinutes;
    bool exclude;
    wxString excludeText;
    bool clear;
    long clearDays;
    bool quiet;
    bool ignoreFileTime;
    bool keepVersions;  // keep what a run replaces or clears ...
    long versionDays;   // ... for this many days

    bool operator==(const TaskOptions& other) const;
    bool operator!=(const TaskOptions& other) const { return !(*this == other); }
};

// One option: its key in the task's group and its member, with the default an absent key (or
// a number that is not decimal) gives. A number is stored no lower than `least`.
struct TaskOptionRow {
    enum Kind { Flag, Number, Text };
    Kind kind;
    const char* key;
    bool TaskOptions::*flag;
    long TaskOptions::*number;
    wxString TaskOptions::*text;
    bool flagDefault;
    long numberDefault;
    long least;
    const char* textDefault;
    // An option added after files were in use: a save writes the keys of all such options only
    // when the group has one of them already or one is not the default, so that files that
    // never set them stay as they are.
    bool onlyWhenSet;
};

// Every option of a task, in the order a save writes them (the order of a new group's keys).
extern const TaskOptionRow taskOptionTable[];
extern const size_t taskOptionCount;

// Whether `a` and `b` hold the same value for the option of `row`.
bool SameValue(const TaskOptionRow& row, const TaskOptions& a, const TaskOptions& b);
