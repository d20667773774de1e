#pragma once
// Everything a window needs: the form, the controls and the host.

#include "forms/BarControls.h"
#include "forms/Constants.h"
#include "forms/Control.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Host.h"
#include "forms/ListControls.h"
#include "forms/PictureBox.h"
