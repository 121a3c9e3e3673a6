/*
 * Starts a virtual X server, then a window manager on it, and waits for each by polling the
 * display with short-lived connections. The name is stored only after both have answered, so a
 * failure at either step leaves it empty.
 */
#include "PrivateDisplay.h"

#include "ChildProcess.h"
#include "ProgramRun.h"

#include <X11/Xlib.h>

#include <sys/stat.h>

namespace {

bool Answers(const std::string& display, bool withWindowManager)
{
    Display* d = XOpenDisplay(display.c_str());
    if (!d)
        return false;
    bool ok = true;
    if (withWindowManager) {
        // A window manager announces itself on the root window.
        Atom type;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        // A missing property also returns Success, but with a count of 0, so the count decides.
        ok = XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
                                False, AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
             count == 1;
        if (data)
            XFree(data);
    }
    XCloseDisplay(d);
    return ok;
}

}  // namespace

PrivateDisplay::PrivateDisplay()
{
    int n = 150;
    struct stat st;
    // Either a socket or a lock file marks a number as taken: if only 150 has one, the name
    // becomes ":151".
    while (n < 250 && (stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) == 0 ||
                       stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &st) == 0))
        ++n;
    const std::string name = ":" + std::to_string(n);
    // -noreset: the server would start over each time its last client (a probe) leaves.
    m_server = Spawn({"Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}, name);
    if (!PollUntil([&] { return Answers(name, false); }))
        return;
    // Started only now, because a window manager exits when it cannot connect to its display.
    m_windowManager = Spawn({"openbox"}, name);
    if (!PollUntil([&] { return Answers(name, true); }))
        return;
    m_name = name;
}

PrivateDisplay::~PrivateDisplay()
{
    Stop(m_windowManager);
    Stop(m_server);
}
