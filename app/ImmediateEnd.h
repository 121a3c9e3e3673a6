// Once mode in the window ends the process as soon as its run is over and what others can see
// of it is gone (tray icon, instance lock, show channel). The window, the toolkit and its
// eighty-odd libraries are not taken down one by one: that took about half of the 14 ms from
// the run's end to the process's end.
#pragma once

[[noreturn]] void EndImmediately(int status);
