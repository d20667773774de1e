#pragma once
// The tab control, the status bar and the suite's toolbar.

#include "forms/SSTab.h"
#include "forms/StatusBar.h"
#include "forms/Toolbar.h"
