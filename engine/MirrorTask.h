#pragma once
#include "engine/SourceListing.h"
class RunView;
bool MirrorTask(RunView& view, int source, int backup, const wxString& sourcePath, SourceListing& listing,
                size_t listedCount, bool exclude);
