// Interim: the listing and mirroring land with the engine branch, which replaces this file.
#include "engine/MirrorTask.h"
size_t ListSourceFolder(const wxString&, SourceListing&) { return 0; }
bool MirrorTask(RunView&, int, int, const wxString&, SourceListing&, size_t, bool) { return false; }
