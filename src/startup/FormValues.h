#pragma once
// Values and layout of a window's controls kept in TA_CONFIG_FORM, per user
// or shared by all users, one row per property of a control (or of the
// window itself) under the keys window, user, control type, control name,
// property and data field.
//
// Kinds saved: text boxes (Text), check boxes and option buttons (Value),
// combo boxes (ListIndex), list boxes when asked (List and Selected of each
// item, never restored), list views ("ColWidth" and "ColPosition" of each
// column, keyed by the column's title; only the widths are restored, and not
// for a list view with check boxes), the suite's data grids (PageSize,
// CamposSel and the "ColWidth" of each column of the inner grid, keyed by the
// column's title, the last column stored as 0) and, with an empty suffix,
// the window's own Top, Left, Width and Height (keyed by an empty data
// field).

#include <string>

#include "runtime/Variant.h"

namespace forms {
class FlexGrid;
class Form;
}  // namespace forms

// What the window values need of the suite's data-grid control (type name
// "TVDBGrid"), besides its "PageSize" and "CamposSel" properties read and set
// by name: the inner flexible grid that holds its columns. A data grid that
// does not offer it keeps its column widths out of the saved set.
class TVDBGridColumnas {
public:
    virtual ~TVDBGridColumnas() = default;
    virtual forms::FlexGrid& MsFlexGrid() = 0;
};

// Sizes the restore keeps a window at, in twips.
// Has no effect; the per-user window-value reader may call it.
inline void ProcedimientoVacio(forms::Form&, const std::string&) {}

inline constexpr int kAnchoMinimoFormulario = 3500;
inline constexpr int kAltoMinimoFormulario = 3500;

// Replaces the stored rows of the window (window name + Sufijo) for the
// logged-in user -- or for all users when Sufijo holds "@" -- and of the
// control `Nombre` when one is given. `Nombre` empty saves every control and
// (with an empty Sufijo) the window's place; otherwise only the controls
// whose name or type name equals it, and the window's rows when it is the
// window's name. Delete and inserts run as one transaction: a save that ends
// early leaves the earlier rows in place; a row the database refuses is
// skipped. Nothing is reported to the operator.
void GrabaConfigFormulario(forms::Form& Formulario, const std::string& Sufijo, const std::string& Nombre,
                           const vb::Variant& IncluyeListas = vb::Variant(false));

// Applies the stored values to the control `Nombre` (every control when
// empty); when a property has several rows the newest one wins, a control
// without rows keeps its value. With an empty Sufijo the window's stored
// place (and size, unless its border is fixed) is applied and the window is
// kept on the screen and at least kAnchoMinimoFormulario x
// kAltoMinimoFormulario.
void LeeConfigFormulario(forms::Form& Formulario, const std::string& Sufijo, const std::string& Nombre);
