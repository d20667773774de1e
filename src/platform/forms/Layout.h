#pragma once
// The design record of a control: where the form designer put it and what it
// shows when the window is created. A window's constructor places each
// control with one line, so the constructor reads as the window's control
// table:
//
//     //                          Left   Top  Width Height  Caption / Text       TabIndex
//     Place(Label7,             {    0,  480, 9000,  600, "OSTRANA"});
//     Place(TxtUserId,          { 1500, 1920, 2940,  315, " ",                      0});
//     Place(Label1, 2,          {    0,    0, 9000,  360, "Control de Acceso"});   // array element 2
//     Place(txtPrecio,          {  120,  360, 1200,  315, "",  3, &SSTab1, 1});      // on page 1 of SSTab1
//
// The array form creates the design element with that index. Properties
// outside the record (fonts, colours, styles, list items ...) follow with
// their own setters after the table, grouped by what they do.
//
// A control on a tab page is shown only while its page is the current one;
// Control::ShownInContainer answers that for every host.

#include <string>

namespace forms {

class Control;

struct Layout {
    int Left = 0;
    int Top = 0;
    // Negative width or height keeps the control's default size.
    int Width = -1;
    int Height = -1;
    // Caption for a control that has one, otherwise its Text; "" leaves
    // the control's default.
    std::string Caption;
    // -1 leaves the order of creation.
    int TabIndex = -1;
    // The frame, picture box or tab control that holds it (nullptr: the
    // window) and, for a tab control, the page (0-based).
    Control* Container = nullptr;
    int Tab = -1;
};

// Applies a design record to a control. A caption given to a control that
// has neither Caption nor Text raises 438.
void ApplyLayout(Control& control, const Layout& layout);

}  // namespace forms
