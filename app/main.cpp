#include "app/BackupApp.h"

wxIMPLEMENT_APP(BackupApp);
