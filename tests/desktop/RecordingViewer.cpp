/*
 * Sets up a throwaway desktop data folder whose default handler for text files is a shell script
 * that records the path it gets. The constructor writes the script, its desktop entry and the
 * defaults list. A program started with Environment() then opens files through them, and Opened()
 * reads back what the script wrote.
 */
#include "RecordingViewer.h"

#include "runs/RunJournal.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>

#include <sstream>

namespace {

std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

}  // namespace

RecordingViewer::RecordingViewer()
{
    const wxString applications = m_dir / "data/applications";
    wxFileName::Mkdir(applications, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString script = m_dir / "viewer.sh";
    // Appending one path per line keeps repeated openings in order and lets Opened() split them
    // with getline.
    WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + Utf8(m_dir / "opened.txt") + "\"\n");
    // The desktop entry's Exec runs the script directly, so it needs its execute bits.
    chmod(Utf8(script).c_str(), 0755);
    const std::string types = "text/plain;text/x-log;application/octet-stream;";
    WriteFile(applications + "/recording-viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Recording viewer\nNoDisplay=true\nExec=\"" + Utf8(script) +
                  "\" %f\nMimeType=" + types + "\n");
    std::string defaults = "[Default Applications]\n";
    // The final semicolon gives no empty type, as getline then finds nothing left: three types
    // make three lines, such as "text/plain=recording-viewer.desktop".
    std::istringstream list(types);
    for (std::string type; std::getline(list, type, ';');)
        defaults += type + "=recording-viewer.desktop\n";
    WriteFile(applications + "/mimeapps.list", defaults);
}

std::vector<std::string> RecordingViewer::Environment() const
{
    return {"XDG_DATA_HOME=" + Utf8(m_dir / "data"), "XDG_STATE_HOME=" + Utf8(m_dir / "state")};
}

std::string RecordingViewer::JournalPath() const
{
    // Must name the same folder as XDG_STATE_HOME in Environment().
    return ::JournalPath(Utf8(m_dir / "state").c_str(), nullptr);
}

void RecordingViewer::WriteJournal() const
{
    const wxString path = wxString::FromUTF8(JournalPath());
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteFile(path, "a run\n");
}

std::vector<std::string> RecordingViewer::Opened() const
{
    std::vector<std::string> paths;
    const wxString file = m_dir / "opened.txt";
    // Until the script first runs there is no file; the empty list lets callers poll.
    if (!wxFileExists(file))
        return paths;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);)
        paths.push_back(line);
    return paths;
}
