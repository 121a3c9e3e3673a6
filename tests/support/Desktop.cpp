/*
 * Observes an X display over connections of its own and turns the findings into plain values.
 * Lookups start at the root window, from the window manager's client list or from the window tree,
 * and requests are sent to the root as client messages. Windows can vanish between two calls, so
 * queries run under an IgnoreXErrors and treat failure as absence. WindowEventLog collects events
 * instead, and so has to exist before the windows it should report.
 */
#include "Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace {

// Reads a property of 32-bit items (returned as longs by Xlib), empty when absent.
std::vector<unsigned long> LongsProperty(Display* d, Window w, const char* name, Atom type)
{
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // The length counts 32-bit units, so at most 1024 items are read. If the property has another
    // type, the server returns no items and the result is empty.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

// A text property of `w` (UTF-8, 8 bits per item), "" when it has none.
wxString TextOf(Display* d, Window w, const char* name)
{
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    wxString text;
    // The length is in 4-byte units here too, so up to 4096 bytes of text are read.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, XInternAtom(d, "UTF8_STRING", False),
                           &actualType, &format, &count, &after, &data) == Success &&
        data && format == 8)
        text = wxString::FromUTF8(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

wxString TitleOf(Display* d, Window w)
{
    return TextOf(d, w, "_NET_WM_NAME");
}

// Xlib ignores the return value. Its default handler would end the process on the first such
// error.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Ignores the errors of requests on windows that vanished meanwhile, for the time it lives.
// The previous handler (the toolkit's, in a process with windows) is put back afterwards.
class IgnoreXErrors {
public:
    // The handler belongs to the whole process, not to one display, so nested guards must end in
    // reverse order to restore the right one.
    explicit IgnoreXErrors(Display* d) : m_display(d), m_previous(XSetErrorHandler(&IgnoreErrors)) {}
    ~IgnoreXErrors()
    {
        // Errors arrive later than the requests that cause them. Waiting for the server here lets
        // them come in while they are still ignored.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }

private:
    Display* m_display;
    XErrorHandler m_previous;
};

void SendToRoot(Display* d, Window w, const char* message, long first, long second)
{
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, message, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = first;
    e.xclient.data.l[1] = second;
    // With these masks the event reaches the client that manages the root's children, which is the
    // window manager, and not the window named in the message.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // Sends the message now; otherwise it could stay in Xlib's buffer until a later call.
    XFlush(d);
}

bool IsOnScreen(Display* d, Window w)
{
    XWindowAttributes attributes;
    // IsViewable also requires every ancestor to be mapped, so a mapped window inside an unmapped
    // frame does not count.
    return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

// Searches the tree below w depth first. A viewable window with _XEMBED_INFO is taken as an icon
// and not searched further; any other window is searched for icons inside it.
void CollectEmbedded(Display* d, Window w, std::vector<Window>& found)
{
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        const Atom xembed = XInternAtom(d, "_XEMBED_INFO", False);
        if (!LongsProperty(d, children[i], "_XEMBED_INFO", xembed).empty() && IsOnScreen(d, children[i]))
            found.push_back(children[i]);
        else
            CollectEmbedded(d, children[i], found);
    }
    if (children)
        XFree(children);
}

// The two pictures differ in their main colour: orange for busy, blue for idle.
TrayPicture ClassifyPicture(Display* d, Window w, int width, int height)
{
    XImage* image = XGetImage(d, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    // The server refuses the image when the window is no longer viewable or reaches off the
    // screen.
    if (!image)
        return TrayPicture::Other;
    int orange = 0, blue = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Reads the pixel as 0xRRGGBB. For example, 0xF08020 gives 240, 128 and 32, which
            // counts as orange.
            const int r = int((pixel >> 16) & 0xff), g = int((pixel >> 8) & 0xff), b = int(pixel & 0xff);
            if (r > 160 && g > 90 && g < 170 && b < 90)
                ++orange;
            else if (b > 120 && r < 90 && g < 130)
                ++blue;
        }
    }
    XDestroyImage(image);
    // A colour must cover a tenth of the picture, and at least 4 pixels: 57 of the 576 in a 24 by
    // 24 icon, but 4 rather than 2 in a 5 by 5 one.
    const int enough = std::max(4, width * height / 10);
    if (orange >= enough && orange > blue)
        return TrayPicture::Busy;
    if (blue >= enough && blue > orange)
        return TrayPicture::Idle;
    return TrayPicture::Other;
}

}  // namespace

Desktop::Desktop(const char* displayName) : m_display(XOpenDisplay(displayName)) {}

Desktop::~Desktop()
{
    if (m_display)
        XCloseDisplay(m_display);
}

wxString Desktop::TextProperty(unsigned long window, const char* name) const
{
    if (!m_display || !window)
        return wxString();
    IgnoreXErrors ignore(m_display);
    return TextOf(m_display, window, name);
}

unsigned long Desktop::FindClient(const wxString& title) const
{
    Display* d = m_display;
    IgnoreXErrors guard(d);
    for (unsigned long w : LongsProperty(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
        if (TitleOf(d, w) == title)
            return w;
    }
    return 0;
}

ClientState Desktop::StateOf(const wxString& title) const
{
    const unsigned long w = FindClient(title);
    if (!w)
        return ClientState::Absent;
    IgnoreXErrors guard(m_display);
    const Atom wmState = XInternAtom(m_display, "WM_STATE", False);
    const std::vector<unsigned long> state = LongsProperty(m_display, w, "WM_STATE", wmState);
    // Tested before visibility, because a minimised window is usually not viewable either and
    // would be reported as Absent.
    if (!state.empty() && state[0] == IconicState)
        return ClientState::Iconic;
    return IsOnScreen(m_display, w) ? ClientState::Normal : ClientState::Absent;
}

wxRect Desktop::ContentRect(unsigned long window) const
{
    Display* d = m_display;
    IgnoreXErrors guard(d);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, window, &attributes))
        return wxRect();
    int x = 0, y = 0;
    Window child;
    // The position in the attributes is relative to the parent, which is the decoration frame once
    // the window is managed. Translating the window's origin to the root gives the place on
    // screen.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return wxRect(x, y, attributes.width, attributes.height);
}

wxRect Desktop::FrameRect(unsigned long window) const
{
    const wxRect content = ContentRect(window);
    if (content.IsEmpty())
        return content;
    IgnoreXErrors guard(m_display);
    std::vector<unsigned long> extents = LongsProperty(m_display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // Without the property all four extents become 0, and the outer rectangle equals the content.
    extents.resize(4, 0);  // left, right, top, bottom
    // Content at 100,100 sized 400 by 300 with extents 2, 2, 20, 4 gives 98,80 and 404 by 324.
    return wxRect(content.x - int(extents[0]), content.y - int(extents[2]), content.width + int(extents[0] + extents[1]),
                  content.height + int(extents[2] + extents[3]));
}

void Desktop::RequestClose(unsigned long window) const
{
    IgnoreXErrors guard(m_display);
    // The 2 marks the request as coming from a pager or similar tool on the user's behalf.
    SendToRoot(m_display, window, "_NET_CLOSE_WINDOW", CurrentTime, 2);
}

void Desktop::RequestMinimise(unsigned long window) const
{
    IgnoreXErrors guard(m_display);
    SendToRoot(m_display, window, "WM_CHANGE_STATE", IconicState, 0);
}

std::vector<TrayIconView> Desktop::TrayIcons() const
{
    Display* d = m_display;
    IgnoreXErrors guard(d);
    std::vector<Window> windows;
    CollectEmbedded(d, DefaultRootWindow(d), windows);
    std::vector<TrayIconView> icons;
    for (Window w : windows) {
        XWindowAttributes attributes;
        // The icon may have gone since the tree was searched, and is then skipped.
        if (!XGetWindowAttributes(d, w, &attributes))
            continue;
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        icons.push_back({w, wxRect(x, y, attributes.width, attributes.height),
                         ClassifyPicture(d, w, attributes.width, attributes.height)});
    }
    return icons;
}

WindowEventLog::WindowEventLog(const char* displayName) : m_display(XOpenDisplay(displayName))
{
    if (!m_display)
        return;
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    // Makes sure the server has the event selection before the constructor returns, so windows
    // created afterwards are not missed.
    XSync(m_display, False);
}

WindowEventLog::~WindowEventLog()
{
    if (m_display)
        XCloseDisplay(m_display);
}

std::vector<WindowEventLog::Entry> WindowEventLog::Read()
{
    std::vector<Entry> entries;
    if (!m_display)
        return entries;
    // Brings in the events the server has already sent. The loop then empties the queue without
    // waiting for new ones.
    XSync(m_display, False);
    const Window root = DefaultRootWindow(m_display);
    while (XPending(m_display)) {
        XEvent e;
        XNextEvent(m_display, &e);
        if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
            // Kept across calls, because a frame seen in one Read may receive its window only in a
            // later one.
            m_frames.push_back(e.xcreatewindow.window);
        } else if (e.type == ReparentNotify && e.xreparent.parent != root) {
            // A window leaving the root: into a window manager frame (made at the top level
            // just before) when it is shown, or into the notification area when embedded.
            const bool intoFrame =
                std::find(m_frames.begin(), m_frames.end(), e.xreparent.parent) != m_frames.end();
            // A new parent that was created directly under the root counts as a frame; any other
            // parent counts as the notification area.
            entries.push_back({intoFrame ? Kind::Managed : Kind::Embedded, e.xreparent.window});
        }
    }
    return entries;
}

int WindowEventLog::Count(const std::vector<Entry>& entries, Kind kind)
{
    return int(std::count_if(entries.begin(), entries.end(), [kind](const Entry& e) { return e.kind == kind; }));
}
