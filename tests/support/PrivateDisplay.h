// A virtual display of a test's own, with a window manager but without a notification area,
// for what the program does where no tray icon can be shown.
#pragma once

#include <string>

#include <sys/types.h>

class PrivateDisplay {
public:
    PrivateDisplay();  // starts Xvfb and openbox; Name() is empty when that failed
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& Name() const { return m_name; }  // ":N"

private:
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_name;
};
