/*
 * Moves the focus, filters typing and fills entry fields for any window, treating fields as
 * generic controls and using dynamic_cast where a kind needs its own handling. No method keeps
 * state: each reads the controls as they are at that moment. Fields and columns meet through
 * DataField, compared without case, both when a caller looks up an index and when a row is loaded.
 * The two key methods answer by changing the caller's key variable, where 0 means the key is used
 * up.
 */
#include "suite/ClsFormularios.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "forms/Form.h"
#include "runtime/Codepage.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace suite {
namespace {

bool canTakeFocus(const forms::Control& c) {
    return c.CanFocus() && c.TabStop() && c.IsEffectivelyVisible() && c.IsEffectivelyEnabled();
}

// The text outside the current selection: what stays after the typed
// character replaces the selection.
std::string textAround(const forms::TextBox& box) {
    // SelStart counts from 0 but Mid from 1, hence the + 1. With "12,50", SelStart 2 and SelLength
    // 1, Left gives "12" and Mid from position 4 gives "50", so the result is "1250".
    std::string text = box.Text();
    return vb::Left(text, box.SelStart()) + vb::Mid(text, box.SelStart() + box.SelLength() + 1);
}

// A value that cannot be read as true or false counts as unticked, so one odd column does not stop
// the rest of the row from loading.
bool checkedValue(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return false;
    try {
        return v.toBool();
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

}  // namespace

int ClsFormularios::IndiceCampo(std::string_view column, const forms::ControlArrayBase& fields) const {
    std::string wanted = vb::Trim(column);
    for (forms::Control* c : fields.Elements()) {
        // Returns the control's own Index, not its position in the list; when two members are
        // bound to the same column, the first one met wins.
        if (vb::EqualsNoCase(vb::Trim(c->DataField()), wanted)) return c->Index();
    }
    return -1;
}

bool ClsFormularios::EsTeclaAceptar(int keyCode) const {
    return keyCode == forms::vbKeyReturn;
}

void ClsFormularios::PasaAlSiguiente(int& keyCode) const {
    if (!EsTeclaAceptar(keyCode)) return;
    // Cleared before the searches below, so Enter is used up even when there is no active window
    // or no other control to go to.
    keyCode = 0;
    forms::Form* form = forms::Form::ActiveForm();
    if (!form) return;
    std::vector<forms::Control*> order;
    for (forms::Control* c : form->Controls()) {
        // The active control is listed even if it cannot take the focus itself, because its place
        // in the order is where the search starts.
        if (canTakeFocus(*c) || c == form->ActiveControl()) order.push_back(c);
    }
    // The stable sort keeps controls with equal TabIndex in the order the form lists them.
    std::stable_sort(order.begin(), order.end(),
                     [](const forms::Control* a, const forms::Control* b) { return a->TabIndex() < b->TabIndex(); });
    if (order.empty()) return;
    auto current = std::find(order.begin(), order.end(), form->ActiveControl());
    // With no active control in the list the search starts from the last place, so the first step
    // wraps to the first control: with three controls, (2 + 1) % 3 = 0.
    size_t start = current == order.end() ? order.size() - 1 : static_cast<size_t>(current - order.begin());
    for (size_t step = 1; step <= order.size(); ++step) {
        forms::Control* next = order[(start + step) % order.size()];
        if (next == form->ActiveControl()) return;
        if (canTakeFocus(*next)) {
            next->SetFocus();
            return;
        }
    }
}

void ClsFormularios::FiltraTecla(const forms::Control& control, int& keyAscii) const {
    if (keyAscii < 32 || keyAscii == 127) return;
    std::string tag = vb::Trim(control.Tag());
    bool numeric = vb::EqualsNoCase(tag, kTagNumero);
    bool date = vb::EqualsNoCase(tag, kTagFecha);
    if (!numeric && !date) return;
    if (keyAscii >= '0' && keyAscii <= '9') return;
    if (date) {
        // Only the characters are filtered; whether the whole text makes a date is not checked
        // here.
        if (keyAscii != '/' && keyAscii != '-' && keyAscii != '.') keyAscii = 0;
        return;
    }
    const auto* box = dynamic_cast<const forms::TextBox*>(&control);
    // A control that is not a text box has no caret to consult: it counts as empty with the caret
    // at 0.
    std::string rest = box ? textAround(*box) : std::string();
    int caret = box ? box->SelStart() : 0;
    if (keyAscii == '-') {
        // The selected text does not count, as typing replaces it: over a fully selected "-5" a
        // new "-" is accepted, but with nothing selected it is refused.
        if (caret != 0 || rest.find('-') != std::string::npos) keyAscii = 0;
        return;
    }
    const std::string& separator = vb::Locale::current().decimalSeparator;
    if ((keyAscii == '.' || keyAscii == ',') && !separator.empty()) {
        // With "," as separator, a "." typed after "12" becomes ",", while in "1,5" it is refused
        // unless the selection covers the existing comma.
        if (rest.find(separator) != std::string::npos) {
            keyAscii = 0;
        } else {
            keyAscii = vb::Asc(separator);
        }
        return;
    }
    keyAscii = 0;
}

void ClsFormularios::CargaControles(const forms::ControlArrayBase& fields, ado::Recordset& row) const {
    // State is tested first because a closed ADO recordset raises an error when asked for Bof or
    // Eof.
    if (row.State() == 0 || row.Bof() || row.Eof()) return;
    ado::Fields columns = row.Fields();
    std::map<std::string, long> byName;
    // Runs backwards so that the first of several columns with the same name is written last and
    // wins: with ID at 0 and 3, the map ends up holding 0.
    for (long i = columns.Count() - 1; i >= 0; --i) byName[vb::UCase(columns.Item(i).Name())] = i;
    for (forms::Control* c : fields.Elements()) {
        std::string bound = vb::UCase(vb::Trim(c->DataField()));
        auto it = byName.find(bound);
        if (bound.empty() || it == byName.end()) continue;
        vb::Variant value = columns.Item(it->second).Value();
        if (auto* check = dynamic_cast<forms::CheckBox*>(c)) {
            check->SetValue(checkedValue(value) ? forms::vbChecked : forms::vbUnchecked);
            continue;
        }
        std::string text = vb::Trim(vb::TextOf(value));
        if (auto* box = dynamic_cast<forms::TextBox*>(c)) {
            box->SetText(text);
        } else if (auto* label = dynamic_cast<forms::Label*>(c)) {
            label->SetCaption(text);
        } else if (auto* combo = dynamic_cast<forms::ComboBox*>(c)) {
            // A drop-down list refuses a text that is none of its items; it
            // then keeps its selection.
            try {
                combo->SetText(text);
            } catch (const vb::RuntimeError&) {
            }
        }
    }
}

void ClsFormularios::LimpiaFormulario(forms::Form& window) const {
    for (forms::Control* c : window.Controls()) {
        if (auto* box = dynamic_cast<forms::TextBox*>(c)) box->SetText({});
    }
}

void ClsFormularios::SeleccionaTexto(forms::Control& control) const {
    if (auto* box = dynamic_cast<forms::TextBox*>(&control)) {
        box->SetSelStart(0);
        box->SetSelLength(static_cast<int>(vb::Len(box->Text())));
    } else if (auto* combo = dynamic_cast<forms::ComboBox*>(&control)) {
        // A drop-down list has no editable text to select, so it is left before the selection is
        // touched.
        if (combo->Style() == forms::vbComboDropdownList) return;
        combo->SetSelStart(0);
        combo->SetSelLength(static_cast<int>(vb::Len(combo->Text())));
    }
}

}  // namespace suite
