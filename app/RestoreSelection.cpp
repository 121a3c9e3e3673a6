/*
 * Brings the stored source index into range before anything is selected by it.
 */
#include "app/RestoreSelection.h"

#include "ui/MainFrame.h"

long RestoreSelection(MainFrame& frame)
{
    frame.Folders().ListSources();
    long index = frame.Records().SelectedSource();
    const long count = frame.SourceCount();
    // With three sources, 7 becomes 2 and -1 becomes 0; an empty list gives 0.
    if (count < 1 || index < 0)
        index = 0;
    else if (index >= count)
        index = count - 1;
    frame.Records().SetSelectedSource(int(index));
    frame.Folders().SelectSource(int(index), false);
    return index;
}
