#include "app/BackupApp.h"

bool BackupApp::OnInit()
{
    return false;
}

int BackupApp::OnExit()
{
    return 0;
}
