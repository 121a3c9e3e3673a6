/*
 * Drives the defaulting and comparing of task options from one table, so that both loop over its
 * rows instead of naming options. Each row carries its kind and a pointer to the one member it is
 * about; the builders leave the other two pointers null, so a row may be used only through the
 * pointer its kind selects. A bool or long without a row would stay uninitialised and be ignored
 * by comparison.
 */
#include "settings/TaskOptions.h"

#include "settings/SettingsKeys.h"

namespace {

constexpr TaskOptionRow Flag(const char* key, bool TaskOptions::*member, bool fallback)
{
    // The braces fill the row by position, so a field added to TaskOptionRow needs its place in
    // all three builders.
    return {TaskOptionRow::Flag, key, member, nullptr, nullptr, fallback, 0, 0, nullptr, false};
}

constexpr TaskOptionRow Number(const char* key, long TaskOptions::*member, long fallback, long least)
{
    return {TaskOptionRow::Number, key, nullptr, member, nullptr, false, fallback, least, nullptr, false};
}

TaskOptionRow Text(const char* key, wxString TaskOptions::*member, const char* fallback)
{
    return {TaskOptionRow::Text, key, nullptr, nullptr, member, false, 0, 0, fallback, false};
}

constexpr TaskOptionRow OnlyWhenSet(TaskOptionRow row)
{
    row.onlyWhenSet = true;
    return row;
}

}  // namespace

// The last argument of Number is the least value stored: 0 minutes becomes 1, while 0 days stays
// 0.
const TaskOptionRow taskOptionTable[] = {
    Flag(keys::WhenStart, &TaskOptions::whenStart, false),
    Flag(keys::Every, &TaskOptions::every, true),
    Number(keys::EveryMinutes, &TaskOptions::everyMinutes, 60, 1),
    Flag(keys::Exclude, &TaskOptions::exclude, true),
    Text(keys::ExcludeText, &TaskOptions::excludeText, defaults::ExcludeText),
    Flag(keys::Clear, &TaskOptions::clear, false),
    Number(keys::ClearDays, &TaskOptions::clearDays, 30, 0),
    Flag(keys::WhenExit, &TaskOptions::whenExit, false),
    Flag(keys::Disabled, &TaskOptions::disabled, false),
    Flag(keys::Quiet, &TaskOptions::quiet, true),
    Flag(keys::IgnoreFileTime, &TaskOptions::ignoreFileTime, false),
    OnlyWhenSet(Flag(keys::KeepVersions, &TaskOptions::keepVersions, false)),
    OnlyWhenSet(Number(keys::VersionDays, &TaskOptions::versionDays, 30, 0)),
};
// The array's size is known only here, since the header declares it without one.
const size_t taskOptionCount = sizeof(taskOptionTable) / sizeof(taskOptionTable[0]);

TaskOptions::TaskOptions()
{
    for (size_t i = 0; i < taskOptionCount; ++i) {
        const TaskOptionRow& row = taskOptionTable[i];
        switch (row.kind) {
        case TaskOptionRow::Flag: this->*row.flag = row.flagDefault; break;
        case TaskOptionRow::Number: this->*row.number = row.numberDefault; break;
        case TaskOptionRow::Text: this->*row.text = row.textDefault; break;
        }
    }
}

bool SameValue(const TaskOptionRow& row, const TaskOptions& a, const TaskOptions& b)
{
    switch (row.kind) {
    case TaskOptionRow::Flag: return a.*row.flag == b.*row.flag;
    case TaskOptionRow::Number: return a.*row.number == b.*row.number;
    case TaskOptionRow::Text: return a.*row.text == b.*row.text;
    }
    // Reached only with a kind outside the three, which then makes the options unequal.
    return false;
}

bool TaskOptions::operator==(const TaskOptions& other) const
{
    for (size_t i = 0; i < taskOptionCount; ++i) {
        if (!SameValue(taskOptionTable[i], *this, other))
            return false;
    }
    return true;
}
