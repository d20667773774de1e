#pragma once
// The widgets the Qt host draws a form with, for platform code and the
// host's tests (this header includes Qt).

#include <QWidget>

#include "forms/Form.h"
#include "qt/QtHost.h"

namespace qthost {

// The window of a loaded form; nullptr when the form has none.
QWidget* WindowOf(QtHost& host, const forms::Form& form);
// The widget that draws a control (its outer widget); nullptr for controls
// that draw nothing or forms without a window.
QWidget* WidgetOf(QtHost& host, const forms::Control& control);

}  // namespace qthost
