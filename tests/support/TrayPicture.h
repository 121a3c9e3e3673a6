// Which of the program's two tray pictures an icon shows.
#pragma once

enum class TrayPicture { Idle, Busy, Other };
