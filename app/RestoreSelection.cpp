#include "app/RestoreSelection.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "ui/MainFrame.h"

long RestoreSelection(MainFrame& frame)
{
    frame.ListSources();
    long index = ReadNumber(keys::IndexWorkingFolder, defaults::IndexWorkingFolder);
    const long count = frame.SourceCount();
    if (count < 1 || index < 0)
        index = 0;
    else if (index >= count)
        index = count - 1;
    WriteNumber(keys::IndexWorkingFolder, index);
    frame.SelectSource(int(index), false);
    return index;
}
