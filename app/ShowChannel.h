// The per-user channel through which a second start asks the running instance to show its
// window. A Unix socket in a folder only the user can enter; a peer of another user id, or
// any request but "show" (app/ShowRequest.h), is refused.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>

class ShowChannel {
public:
    // Starts listening at SocketPath(login); `onShow` runs on the GUI thread for each request,
    // with the activation token the request brought ("" without one).
    ShowChannel(const wxString& login, std::function<void(const std::string& token)> onShow);
    ~ShowChannel();
    ShowChannel(const ShowChannel&) = delete;
    ShowChannel& operator=(const ShowChannel&) = delete;

    bool IsListening() const { return m_fd >= 0; }

    // Asks the instance listening for `login` to show its window, passing on `token` (the
    // activation token this start was launched with, or ""); false when none answered, with
    // the reason in `problem`.
    static bool SendShow(const wxString& login, const std::string& token, std::string* problem = nullptr);
    // $XDG_RUNTIME_DIR when it is the user's own private folder, else a private folder of the
    // user below the temporary folder.
    static wxString SocketPath(const wxString& login);

private:
    static int OnReadable(int fd, unsigned condition, void* self);
    void AcceptOne();

    int m_fd = -1;
    unsigned m_source = 0;
    wxString m_path;
    std::function<void(const std::string& token)> m_onShow;
};
