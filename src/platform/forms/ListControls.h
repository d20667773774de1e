#pragma once
// Controls that hold rows: list box, combo box, list view, tree view and the
// flexible grid.

#include "forms/ComboBox.h"
#include "forms/FlexGrid.h"
#include "forms/ListBox.h"
#include "forms/ListView.h"
#include "forms/TreeView.h"
