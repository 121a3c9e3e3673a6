// What the tray icon's clicks and menu mean for the main window.
#pragma once

#include "ui/TrayIcon.h"

class MainFrame;

// Carries out the commands on `frame` for as long as it exists; after that they do nothing.
TrayIcon::CommandHandler TrayCommandsFor(MainFrame* frame);
