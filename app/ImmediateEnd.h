// Once mode in the window ends the process as soon as its run is over and what others can see
// of it is gone (tray icon, instance lock, show channel). The window, the toolkit and its
// eighty-odd libraries are not taken down one by one, which took some 13 ms after every run.
#pragma once

[[noreturn]] void EndImmediately(int status);
