// Status texts set while the status bar is narrower than its fixed gauge field (a window
// just shown again, or not yet given its size) must not ask the toolkit to redraw a
// rectangle of negative width: GTK passes it on and pixman prints "*** BUG ***" on stderr.
#include "ui/MainStatusBar.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What the process writes to fd 2 while the object lives.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        std::FILE* file = std::tmpfile();
        m_file = file ? dup(fileno(file)) : -1;
        if (file)
            std::fclose(file);
        if (m_file >= 0)
            dup2(m_file, STDERR_FILENO);
    }
    ~StderrCapture() { Restore(); }

    std::string Text()
    {
        Restore();
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        lseek(m_file, 0, SEEK_SET);
        while ((got = read(m_file, buffer, sizeof buffer)) > 0)
            text.append(buffer, size_t(got));
        return text;
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    int m_saved = -1;
    int m_file = -1;
};

TEST(StatusBarTextTest, ATextSetWhileTheBarIsTooNarrowForItsFieldsPrintsNoToolkitFault)
{
    const int narrowWidths[] = {1, MainStatusBar::GaugeFieldWidth / 2, MainStatusBar::GaugeFieldWidth};
    for (int width : narrowWidths) {
        SCOPED_TRACE(width);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "status bar");
        auto* bar = new MainStatusBar(frame);
        frame->SetStatusBar(bar);
        frame->Show();
        // Only a window on screen redraws: wait until the window manager has it.
        for (int i = 0; i < 400 && !frame->IsActive(); ++i) {
            wxTheApp->Yield();
            wxMilliSleep(5);
        }
        ASSERT_TRUE(frame->IsActive());
        bar->SetSize(width, bar->GetSize().GetHeight());
        wxTheApp->Yield();

        std::string printed;
        {
            StderrCapture capture;
            bar->SetStatusText("copying a file", 0);
            bar->SetStatusText("", 1);
            wxTheApp->Yield();
            printed = capture.Text();
        }
        EXPECT_EQ(printed, "");
        EXPECT_EQ(bar->GetStatusText(0), "copying a file") << "the text itself must still be kept";
        frame->Destroy();
        wxTheApp->Yield();
    }
}

}  // namespace
