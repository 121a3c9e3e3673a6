// Builds the text of a Brisvane.ini for a test: sources and their backup tasks with the
// option keys a test cares about. Groups are written in the order given; the store lists
// them by name, so tests name them to fix the order (s0, s1, ...). Values are written as
// given: paths with a backslash (which the file doubles) do not belong here.
#pragma once

#include <wx/string.h>

#include <string>
#include <utility>
#include <vector>

class IniText {
public:
    using Keys = std::vector<std::pair<std::string, std::string>>;

    IniText& Global(const std::string& key, long value);
    // A source group with its path and further keys (for example {"disabled", "1"}).
    IniText& Source(const std::string& group, const wxString& path, const Keys& keys = {});
    // A task of `sourceGroup`: its backup folder and option keys ({"checkboxstart", "1"}).
    IniText& Task(const std::string& sourceGroup, const std::string& group, const wxString& path,
                  const Keys& keys = {});

    std::string Text() const;

private:
    void Line(const std::string& line);
    std::string m_text;
    std::vector<std::pair<std::string, long>> m_global;
};
