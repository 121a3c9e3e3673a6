#include "FakeFolderView.h"
