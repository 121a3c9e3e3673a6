// A drive that refuses what FAT, exFAT and NTFS drivers refuse, faked inside this test
// program so that no FUSE mount is needed: fchmod, futimens and renameat (the calls a copy
// makes) are defined by the test program and fail, for files in the marked folder, as such a
// driver fails; everywhere else, and while no drive is marked, they do what the C library does.
// The drive can also stop answering, as a share whose server stopped: then one kind of call
// there (the data calls of copies, folder listings or renames) does not return until released.
#pragma once

#include <wx/string.h>

#include <chrono>

class RefusingDrive {
public:
    // Marks `folder` (an existing folder) until the object is gone; one at a time.
    explicit RefusingDrive(const wxString& folder);
    ~RefusingDrive();
    RefusingDrive(const RefusingDrive&) = delete;
    RefusingDrive& operator=(const RefusingDrive&) = delete;

    int chmodError = 0;   // errno of every permission change there; 0: allowed
    int timesError = 0;   // errno of every time change there; 0: allowed
    int renameError = 0;  // errno of a rename there to a name with ':' or a trailing '.'; 0: allowed

    enum class Call { None, Data, Listing, Rename, Status };
    // From now on, every call of this kind there (copy_file_range, sendfile and pread;
    // getdents64; renameat; stat and fstatat) waits until Release or the end of the object.
    void StopAnswering(Call call);
    // Every data call there takes `delay` first, as on a slow drive.
    void SlowData(std::chrono::milliseconds delay);
    // Waits up to `limit` until a call waits on the drive; true when one does.
    bool WaitCallHeld(std::chrono::milliseconds limit);
    // The drive answers again: held calls go on and no call waits any more.
    void Release();
};
