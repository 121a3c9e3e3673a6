// Puts a top-level window on the screen before the caller goes on. The toolkit maps a shown
// window only when it next handles events: a process that ends without an event loop (once
// mode) would otherwise never show its window at all.
#pragma once

class wxTopLevelWindow;

// Shows `window` and handles only drawing and layout events until it is on the screen, for
// at most `limitMs` milliseconds. User input, timers and close requests wait for later.
void ShowOnScreen(wxTopLevelWindow& window, long limitMs);
