/*
 * Collects the global keys apart from the group lines, so the finished text puts them first
 * whatever the order of the calls. The group lines are appended as the calls come, and each
 * builder call returns the object for chaining.
 */
#include "IniText.h"

IniText& IniText::Global(const std::string& key, long value)
{
    m_global.emplace_back(key, value);
    return *this;
}

IniText& IniText::Source(const std::string& group, const wxString& path, const Keys& keys)
{
    Line("[workingfolders/" + group + "]");
    Line("path=" + path.utf8_string());
    for (const auto& [key, value] : keys)
        Line(key + "=" + value);
    return *this;
}

IniText& IniText::Task(const std::string& sourceGroup, const std::string& group, const wxString& path,
                       const Keys& keys)
{
    // The task's group nests below its source's: s0 and t0 give
    // [workingfolders/s0/backupfolders/t0].
    Line("[workingfolders/" + sourceGroup + "/backupfolders/" + group + "]");
    Line("path=" + path.utf8_string());
    for (const auto& [key, value] : keys)
        Line(key + "=" + value);
    return *this;
}

std::string IniText::Text() const
{
    std::string text;
    if (!m_global.empty()) {
        text += "[global]\n";
        for (const auto& [key, value] : m_global)
            text += key + "=" + std::to_string(value) + "\n";
    }
    return text + m_text;
}

void IniText::Line(const std::string& line)
{
    m_text += line + "\n";
}
