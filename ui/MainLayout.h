// The main window's controls laid out on its panel: the source row and list, the backup row and
// list, the automatic backup group beside Backup Now and Hide, the exclusion, clearing and kept
// versions rows.
#pragma once

struct MainControls;

// Creates the controls on `controls.panelMain`, in tab order, and gives the panel its sizer.
void LayOutMainControls(MainControls& controls);
