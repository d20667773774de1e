#pragma once
// Keyboard navigation and entry fields of the suite's windows. A window's
// entry fields form one control array and are found by the column each one
// is bound to (its DataField).

#include <string_view>

namespace ado { class Recordset; }
namespace forms { class Control; class ControlArrayBase; class Form; }

namespace suite {

class ClsFormularios {
public:
    // Tags that make FiltraTecla filter a field's typing.
    static constexpr std::string_view kTagNumero = "NUMERO";
    static constexpr std::string_view kTagFecha = "FECHA";

    // The index of the array member whose DataField equals `column` without
    // regard to case (blanks around ignored); -1 when none is bound to it,
    // so that using the index raises error 340 instead of touching another
    // field.
    int IndiceCampo(std::string_view column, const forms::ControlArrayBase& fields) const;

    // True for the key that confirms a field: Enter.
    bool EsTeclaAceptar(int keyCode) const;
    // On Enter: moves the focus of the active window to the next control in
    // tab order that can take it (wrapping round) and sets keyCode to 0, so
    // the key goes no further. Other keys are left alone.
    void PasaAlSiguiente(int& keyCode) const;

    // Filters a typed character by the field's Tag (without regard to case):
    // - "NUMERO": digits; "-" only as the first character of the text; the
    //   workstation's decimal separator once (a typed "." or "," becomes it);
    // - "FECHA": digits and the date separators "/", "-", ".";
    // - any other field takes every character.
    // Control characters (Backspace, Enter, Escape ...) always pass. A
    // refused character becomes 0, which types nothing.
    void FiltraTecla(const forms::Control& control, int& keyAscii) const;

    // Fills each member of the array bound to a column of the recordset's
    // current row with that column's value: text boxes, labels and combo
    // boxes take the text (Null as "", blanks around removed), check boxes
    // are ticked for a true or non-zero value. A member whose column is not
    // in the row keeps its value. Without a current row nothing changes.
    void CargaControles(const forms::ControlArrayBase& fields, ado::Recordset& row) const;

    // Empties every text box of the window (check boxes, options and lists
    // keep their state: they hold the operator's choices, not entered data).
    void LimpiaFormulario(forms::Form& window) const;

    // Selects the whole text of a text box or an editable combo box.
    void SeleccionaTexto(forms::Control& control) const;
};

}  // namespace suite
