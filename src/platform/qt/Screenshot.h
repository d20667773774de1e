#pragma once
// Pictures of windows without a display: a registry of forms by name and the
// body of the var_screenshot tool.
//
//     var_screenshot <FormName> <out.png>     one form
//     var_screenshot --all <folder>           every registered form
//     var_screenshot --list                   the names
//     var_screenshot --check [--except Name ...]
//                                             draws every registered form (or
//                                             the ones named) and reports what
//                                             CheckFormDrawing finds
//
// A library adds its windows with a static registration in one of its
// sources (and adds itself to VAR_SCREENSHOT_LIBS, see CMakeLists.txt):
//
//     static const bool registered = (qthost::RegisterScreenshotForm(
//         "FrmMsgBox", [] { return std::make_unique<FrmMsgBox>(); }), true);
//
// The factory prepares what the window shows (public members, rows); the
// tool then shows it modeless and writes the picture.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"

namespace qthost {

using FormFactory = std::function<std::unique_ptr<forms::Form>()>;

// A later registration of the same name (without regard to case) replaces it.
void RegisterScreenshotForm(const std::string& name, FormFactory factory);
std::vector<std::string> ScreenshotFormNames();
// nullptr for a name that is not registered.
std::unique_ptr<forms::Form> MakeScreenshotForm(const std::string& name);

// The drawing check of a shown form, one line per fault: a single-line
// caption, label, button, tab or column header text wider (or higher) than
// its control, a word-wrapped label whose lines do not fit, a bordered
// label's text touching its border, a one-line box whose text is cut, a
// multi-line box showing part of a line at its foot, a list or grid column
// that cuts its cells, a text box whose edge and fill do not stand out from
// what lies behind it, and a first focus that lands on a control that takes
// no input while one that does exists.
std::vector<std::string> CheckFormDrawing(forms::Form& form);

// The tab stops of a shown form in the order Tab reaches them from the
// control that has the focus, that one first; once round.
std::vector<forms::Control*> TabStops(forms::Form& form);
// Goes round the tab stops with Tab as the operator does, one line per stop
// whose control shows no clear mark with the focus: it looks the same as
// without it, or only a few pixels or a faint shade change (a chosen row
// turning a little brighter). The stops' GotFocus and LostFocus handlers
// run; the focus ends where it started.
std::vector<std::string> CheckFocusMarks(forms::Form& form);

// The tool: 0 done, 1 bad arguments, 2 unknown form, 3 a picture not written,
// 4 the check found faults.
int RunScreenshotTool(int argc, char** argv);

}  // namespace qthost
