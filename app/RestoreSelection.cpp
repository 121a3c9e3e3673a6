#include "app/RestoreSelection.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "ui/FolderLists.h"
#include "ui/MainFrame.h"

#include <wx/combobox.h>

long RestoreSelection(MainFrame& frame)
{
    LoadSourceList(frame.Records(), *frame.comboboxSource);
    long index = ReadNumber(keys::IndexWorkingFolder, defaults::IndexWorkingFolder);
    const long count = long(frame.comboboxSource->GetCount());
    if (count < 1 || index < 0)
        index = 0;
    else if (index >= count)
        index = count - 1;
    WriteNumber(keys::IndexWorkingFolder, index);
    frame.SelectSource(int(index), false);
    return index;
}
