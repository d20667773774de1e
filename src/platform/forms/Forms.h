#pragma once
// Everything a window needs: the form, the controls, the design record and the host.

#include "forms/Constants.h"
#include "forms/Control.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Host.h"
#include "forms/Layout.h"
