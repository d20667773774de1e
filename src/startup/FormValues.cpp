/*
 * Saves the state of a form's controls as rows of TA_CONFIG_FORM, one per property, and later puts
 * it back. Grabacion replaces the old rows inside one transaction; Lectura looks up each property
 * with its own query and sets it on the control. Both build the row key from form name plus
 * suffix, user, control type, control name, data field and property. What one side puts into a key
 * the other must repeat exactly, or the saved value is not found.
 */
#include "startup/FormValues.h"

#include <functional>
#include <optional>
#include <vector>

#include "ado/Recordset.h"
#include "ado/Transaction.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/Form.h"
#include "forms/Host.h"
#include "runtime/Strings.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"
#include "startup/Settings.h"

namespace {

// Key texts are cut to these lengths on saving and on reading alike. With a different length, rows
// saved under longer names would no longer match.
constexpr long kLargoFormulario = 100;
constexpr long kLargoClave = 50;

// Border styles whose size the operator cannot change: fixed single, fixed
// dialog, fixed tool window.
bool BordeFijo(int estilo) { return estilo == 1 || estilo == 3 || estilo == 4; }

struct Claves {
    std::string formulario;
    std::string usuario;
};

// A suffix containing '@' leaves the user empty, so those rows are shared by all users; otherwise
// each user has a separate set. A form "FrmVentas" with suffix "_2" is stored as "FrmVentas_2" for
// the logged-in user, and with "@X" as "FrmVentas@X" for no user.
Claves FormaClaves(const forms::Form& f, const std::string& sufijo) {
    const auto& util = suite::gUtil();
    Claves c;
    c.formulario = util.RecortaTexto(f.Name() + sufijo, kLargoFormulario);
    c.usuario = sufijo.find('@') != std::string::npos ? std::string() : util.RecortaTexto(gUsuarioLogeado, kLargoClave);
    return c;
}

std::string Corta(const std::string& texto) { return suite::gUtil().RecortaTexto(texto, kLargoClave); }

// Upper case is only for comparing with the type names in the branches; the rows store the type
// name as the control gives it.
std::string Tipo(const forms::Control& c) { return vb::UCase(c.TypeName()); }

// One property of a control as it is stored.
struct Fila {
    std::string propiedad;
    std::string dataField;
    std::string valor;
};

// A text box of the array "Txtfields" at index 0 bound to the key columns is
// filled by the window itself and never saved.
bool EsCampoClave(const forms::Control& c) {
    if (!vb::EqualsNoCase(c.Name(), "Txtfields") || c.Index() != 0) return false;
    const auto& util = suite::gUtil();
    const std::string campo = c.DataField();
    // Only the first two letters are compared with "ID", so a column such as "IDCliente" counts as
    // a key too.
    return util.ExisteEnLista(campo, {"Codigo", "Cuenta"}) || util.ExisteEnLista(vb::Left(campo, 2), {"ID"});
}

std::string TextoIndice(const forms::Control& c) { return std::to_string(c.Index()); }

// The inner grid of a data grid; 438 when the control offers none.
forms::FlexGrid& GrillaInterna(forms::Control& c) {
    if (auto* grilla = dynamic_cast<TVDBGridColumnas*>(&c)) return grilla->MsFlexGrid();
    // Paso takes this number as "skip", so a save goes on without the columns. On reading, the
    // error ends the restoring of this control only.
    vb::Raise(vb::err::PropertyNotSupported);
}

// Thrown to end a save; the transaction is rolled back.
struct FinGrabacion {};

// One save of one form. Ejecuta opens the transaction, Borra removes the old rows, and Control and
// Ventana add the new ones through Paso and Inserta. The object refers to the form, which must
// outlive it, and escrita_ is never reset, so use a new object for each save.
class Grabacion {
public:
    Grabacion(forms::Form& f, const std::string& sufijo, const std::string& nombre)
        : f_(f), claves_(FormaClaves(f, sufijo)), nombre_(nombre) {}

    void Ejecuta(bool incluyeListas, bool conVentana) {
        std::optional<ado::Transaction> grabacion;
        try {
            grabacion.emplace(gDB().gCnn);
        } catch (const vb::RuntimeError&) {
            // Without a transaction nothing is touched, because the delete that comes first could
            // not be undone.
            return;
        }
        // Anything short of the commit leaves the table as it was.
        try {
            Borra();
            for (forms::Control* c : f_.Controls()) Control(*c, incluyeListas);
            // With a name filter, the window's own measures are saved only when the filter is the
            // form's name.
            if (conVentana && Pasa(f_.Name())) Ventana();
            grabacion->Commit();
        } catch (const FinGrabacion&) {
        } catch (const vb::RuntimeError&) {
        }
    }

private:
    void Borra() {
        std::string sql = "DELETE FROM TA_CONFIG_FORM WHERE FORMULARIO = ? AND USUARIO = ?";
        ValoresSQL valores{vb::Variant(claves_.formulario), vb::Variant(claves_.usuario)};
        if (!nombre_.empty()) {
            sql += " AND NOMBRE = ?";
            valores.push_back(vb::Variant(Corta(nombre_)));
        }
        DB_Dll& db = gDB();
        // Cleared first, so that the count below speaks of this statement alone and not of an
        // earlier failure.
        db.gCnn.Errors().Clear();
        db.EjecutaConsultaSQLParam(sql, valores);
        // If the old rows could not be removed, the save ends before new ones are added beside
        // them.
        if (db.gCnn.Errors().Count() > 0) throw FinGrabacion{};
    }

    bool Pasa(const std::string& candidato) const {
        return nombre_.empty() || vb::EqualsNoCase(nombre_, candidato);
    }

    // A row the database refuses stays in the connection's errors and is
    // skipped.
    void Inserta(const std::string& tipo, const std::string& nombre, const Fila& fila) {
        std::string sql =
            "INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)";
        DB_Dll& db = gDB();
        db.gCnn.Errors().Clear();
        // The key texts are cut just as Lectura::Valor cuts them; the value itself is passed
        // whole.
        db.EjecutaConsultaSQLParam(sql, {vb::Variant(claves_.formulario), vb::Variant(claves_.usuario),
                                            vb::Variant(Corta(tipo)), vb::Variant(Corta(nombre)),
                                            vb::Variant(Corta(fila.propiedad)), vb::Variant(Corta(fila.dataField)),
                                            vb::Variant(fila.valor)});
        // Set only by a row the database accepted. From then on Paso skips a failing step instead
        // of giving up the save.
        if (db.gCnn.Errors().Count() == 0) escrita_ = true;
    }

    // One step of the save: a property the control lacks (438) skips it;
    // another error ends the save until the first row is written, and skips
    // the step afterwards -- unless `estricto` (the item loop of a list box and
    // the column loop of a data grid).
    void Paso(const std::function<void()>& paso, bool estricto = false) {
        try {
            paso();
        } catch (const vb::RuntimeError& e) {
            if (e.Number() == vb::err::PropertyNotSupported) return;
            // FinGrabacion is not a RuntimeError, so an enclosing Paso does not catch it; it goes
            // straight up to Ejecuta, which leaves without committing.
            if (!escrita_ || estricto) throw FinGrabacion{};
        }
    }

    void Control(forms::Control& c, bool incluyeListas) {
        const std::string tipo = Tipo(c);
        // The filter may be a control's type as well as its name: "TextBox" selects every text box
        // of the form.
        if (!Pasa(c.TypeName()) && !Pasa(c.Name())) return;
        // The data field and the value come as functions so that they are read inside Paso. A
        // property the control lacks then skips this one row; read any earlier, its error would
        // escape Paso and end the whole save.
        const auto fila = [&](const std::string& propiedad, const std::function<std::string()>& dataField,
                              const std::function<std::string()>& valor) {
            Paso([&] { Inserta(c.TypeName(), c.Name(), Fila{propiedad, dataField(), valor()}); });
        };
        const auto campo = [&] { return vb::TextOf(c.Property("DataField")); };
        const auto propiedad = [&](const char* p) { return [&c, p] { return vb::TextOf(c.Property(p)); }; };

        if (tipo == "TEXTBOX") {
            if (EsCampoClave(c)) return;
            fila("Text", campo, propiedad("Text"));
        } else if (tipo == "CHECKBOX") {
            // Elements of a control array share one name, so the index takes the place of the data
            // field to tell them apart: element 3 is stored with DATAFIELD "3". Lectura::Control
            // makes the same choice.
            fila("Value", [&] { return c.IsArrayElement() ? TextoIndice(c) : campo(); }, propiedad("Value"));
        } else if (tipo == "OPTIONBUTTON") {
            fila("Value", [&] { return c.IsArrayElement() ? TextoIndice(c) : c.Name(); }, propiedad("Value"));
        } else if (tipo == "COMBOBOX") {
            // The position is stored, not the text, so the same entry comes back only if the list
            // is filled in the same order.
            fila("ListIndex", campo, propiedad("ListIndex"));
        } else if (tipo == "LISTBOX" && incluyeListas) {
            auto& lista = static_cast<forms::ListBox&>(c);
            for (int i = 0; i < lista.ListCount(); ++i) {
                // Each item gives two rows, so a list of 3 items gives 6. Because the step is
                // strict, an error other than 438 rolls back the whole save even after rows were
                // written.
                Paso([&] { Inserta(c.TypeName(), c.Name(), Fila{"List", campo(), lista.List(i)}); }, true);
                Paso([&] {
                    Inserta(c.TypeName(), c.Name(), Fila{"Selected", campo(), vb::TextOf(vb::Variant(lista.Selected(i)))});
                }, true);
            }
        } else if (tipo == "LISTVIEW") {
            // The cast is unchecked and rests on the type name alone, so a control reporting
            // "ListView" must really be a forms::ListView.
            auto& vista = static_cast<forms::ListView&>(c);
            auto& columnas = vista.ColumnHeaders();
            // Column headers count from 1 to Count(), unlike the grid columns below, which count
            // from 0.
            for (int k = 1; k <= columnas.Count(); ++k) {
                Paso([&] {
                    const forms::ColumnHeader& col = columnas.Item(k);
                    // The header text stands in for the data field. A width therefore belongs to a
                    // title: a renamed column no longer finds its width, and columns with equal
                    // titles share one key.
                    Inserta(c.TypeName(), c.Name(), Fila{"ColWidth", col.Text(), vb::TextOf(vb::Variant(col.Width()))});
                });
            }
            for (int k = 1; k <= columnas.Count(); ++k) {
                Paso([&] {
                    const forms::ColumnHeader& col = columnas.Item(k);
                    Inserta(c.TypeName(), c.Name(), Fila{"ColPosition", col.Text(), std::to_string(col.Position())});
                });
            }
        } else if (tipo == "TVDBGRID") {
            // These two properties belong to the grid as a whole, so their data field is empty;
            // Lectura asks for them with "" as well.
            const auto sinCampo = [] { return std::string(); };
            fila("PageSize", sinCampo, propiedad("PageSize"));
            fila("CamposSel", sinCampo, propiedad("CamposSel"));
            // The outer step covers fetching the inner grid, so a control without one is skipped.
            // The inner steps are strict, so another error in any column ends the save.
            Paso([&] {
                forms::FlexGrid& grilla = GrillaInterna(c);
                for (int k = 0; k < grilla.Cols(); ++k) {
                    Paso([&] {
                        // The last column is stored closed: it takes what the others leave.
                        const std::string ancho = k == grilla.Cols() - 1 ? "0" : std::to_string(grilla.ColWidth(k));
                        Inserta(c.TypeName(), c.Name(), Fila{"ColWidth", grilla.TextArray(k), ancho});
                    }, true);
                }
            });
        }
    }

    void Ventana() {
        const std::pair<const char*, int> medidas[] = {
            {"Top", f_.Top()}, {"Left", f_.Left()}, {"Width", f_.Width()}, {"Height", f_.Height()}};
        for (const auto& medida : medidas) {
            // The form's name serves as both type and control name, with an empty data field;
            // Lectura::Ventana looks the measures up by the same key.
            Paso([&] { Inserta(f_.Name(), f_.Name(), Fila{medida.first, "", std::to_string(medida.second)}); });
        }
    }

    forms::Form& f_;
    Claves claves_;
    std::string nombre_;
    bool escrita_ = false;
};

// Restores one form. Each Valor call is a query, so a data grid of 20 columns takes 22: PageSize,
// CamposSel and one per column. Errors are not caught here but left to LeeConfigFormulario, which
// limits them to one control or to the window.
class Lectura {
public:
    Lectura(forms::Form& f, const std::string& sufijo) : f_(f), claves_(FormaClaves(f, sufijo)) {}

    // The newest stored value of one property; nullopt when there is none.
    std::optional<std::string> Valor(const std::string& tipo, const std::string& nombre, const std::string& dataField,
                                     const std::string& propiedad) {
        DB_Dll& db = gDB();
        ado::Recordset rs;
        std::string sql =
            "SELECT * FROM TA_CONFIG_FORM with(nolock) WHERE FORMULARIO = ? AND USUARIO = ? AND TIPOOBJETO = ? "
            "AND NOMBRE = ? AND DATAFIELD = ? AND PROPIEDAD = ? ORDER BY id DESC";
        db.AbrirRecordsetParam(sql, {vb::Variant(claves_.formulario), vb::Variant(claves_.usuario),
                                     vb::Variant(Corta(tipo)), vb::Variant(Corta(nombre)),
                                     vb::Variant(Corta(dataField)), vb::Variant(Corta(propiedad))},
                               rs);
        std::optional<std::string> valor;
        // No row gives nullopt, and the callers then leave the property as it is, which is
        // different from restoring an empty or zero value.
        if (!rs.Eof()) valor = vb::TextOf(suite::gUtil().ValorCampo(rs("Valor")));
        db.CierraRecordset(rs);
        return valor;
    }

    void Control(forms::Control& c) {
        const std::string tipo = Tipo(c);
        const auto leida = [&](const std::string& dataField, const std::string& propiedad) {
            return Valor(c.TypeName(), c.Name(), dataField, propiedad);
        };
        const auto campo = [&] { return vb::TextOf(c.Property("DataField")); };

        if (tipo == "TEXTBOX") {
            if (auto v = leida(campo(), "Text")) c.SetProperty("Text", vb::Variant(vb::Trim(*v)));
        } else if (tipo == "CHECKBOX") {
            if (auto v = leida(c.IsArrayElement() ? TextoIndice(c) : campo(), "Value")) {
                c.SetProperty("Value", vb::Variant(static_cast<int32_t>(NumeroInicialConfiguracion(*v))));
            }
        } else if (tipo == "OPTIONBUTTON") {
            if (auto v = leida(c.IsArrayElement() ? TextoIndice(c) : c.Name(), "Value")) {
                // The value was stored as text, so it is trimmed and turned back into a Boolean
                // before it is set.
                c.SetProperty("Value", vb::Variant(vb::Variant(vb::Trim(*v)).toBool()));
            }
        } else if (tipo == "COMBOBOX") {
            if (auto v = leida(campo(), "ListIndex")) {
                const double indice = NumeroInicialConfiguracion(*v);
                // Only positions above 0 are applied: a stored 2 selects the third entry, while 0
                // and -1 (nothing selected) leave the combo as the form set it up. "CboPlantilla"
                // is never restored, although its position is saved like the others.
                if (indice > 0 && !vb::EqualsNoCase(c.Name(), "CboPlantilla")) {
                    c.SetProperty("ListIndex", vb::Variant(static_cast<int32_t>(indice)));
                }
            }
        } else if (tipo == "LISTVIEW") {
            auto& vista = static_cast<forms::ListView&>(c);
            // A list view with check boxes keeps its present widths, even where widths were saved.
            if (vista.Checkboxes()) return;
            auto& columnas = vista.ColumnHeaders();
            for (int k = 1; k <= columnas.Count(); ++k) {
                forms::ColumnHeader& col = columnas.Item(k);
                if (auto v = leida(col.Text(), "ColWidth")) {
                    col.SetWidth(NumeroConfiguracion(*v).value_or(0));
                    // Lets pending events run after each column, so the form's handlers may be
                    // called while only some of the widths are in place.
                    forms::Host().DoEvents();
                }
            }
        } else if (tipo == "TVDBGRID") {
            if (auto v = leida("", "PageSize")) c.SetProperty("PageSize", vb::Variant(vb::Trim(*v)));
            if (auto v = leida("", "CamposSel")) c.SetProperty("CamposSel", vb::Variant(vb::Trim(*v)));
            // Comes after the two properties above, so a control without an inner grid still gets
            // those back before the error leaves this method.
            forms::FlexGrid& grilla = GrillaInterna(c);
            for (int k = 0; k < grilla.Cols(); ++k) {
                if (auto v = leida(grilla.TextArray(k), "ColWidth")) {
                    grilla.SetColWidth(k, static_cast<int>(NumeroConfiguracion(*v).value_or(0)));
                    forms::Host().DoEvents();
                }
            }
        }
    }

    void Ventana() {
        const auto numero = [&](const std::string& propiedad) -> std::optional<int> {
            auto v = Valor(f_.Name(), f_.Name(), "", propiedad);
            if (!v) return std::nullopt;
            // A missing row leaves the measure alone, but a stored text that is no number counts
            // as 0. Decimals are cut off.
            return static_cast<int>(NumeroConfiguracion(*v).value_or(0));
        };
        if (auto v = numero("Top")) f_.SetTop(*v);
        if (auto v = numero("Left")) f_.SetLeft(*v);
        // Size is restored only where the operator could have changed it; the position is restored
        // for every border style.
        if (!BordeFijo(f_.BorderStyle())) {
            if (auto v = numero("Width")) f_.SetWidth(*v);
            if (auto v = numero("Height")) f_.SetHeight(*v);
        }
        auto& host = forms::Host();
        const int pantallaAncho = host.ScreenWidth();
        const int pantallaAlto = host.ScreenHeight();
        // The position may have been saved on a larger screen. With a screen width of 1920, a
        // stored Left of 2500 goes back to 0, and so does a negative one.
        if (f_.Left() < 0 || f_.Left() > pantallaAncho) f_.SetLeft(0);
        if (f_.Top() < 0 || f_.Top() > pantallaAlto) f_.SetTop(0);
        if (f_.Width() > pantallaAncho) f_.SetWidth(pantallaAncho);
        // Follows the screen limit on purpose of order: if the screen is narrower than the minimum
        // width, the minimum wins. These limits also apply to windows with a fixed border.
        if (f_.Width() < kAnchoMinimoFormulario) f_.SetWidth(kAnchoMinimoFormulario);
        if (f_.Height() < kAltoMinimoFormulario) f_.SetHeight(kAltoMinimoFormulario);
    }

private:
    forms::Form& f_;
    Claves claves_;
};

}  // namespace

void GrabaConfigFormulario(forms::Form& Formulario, const std::string& Sufijo, const std::string& Nombre,
                           const vb::Variant& IncluyeListas) {
    bool listas = false;
    try {
        listas = !IncluyeListas.isEmpty() && !IncluyeListas.isNull() && IncluyeListas.toBool();
    } catch (const vb::RuntimeError&) {
        // A list option that cannot be converted ends the call before any old row is deleted.
        // Empty or Null simply means no lists.
        return;
    }
    // The window's place and size are saved only without a suffix, which matches the test in
    // LeeConfigFormulario.
    Grabacion(Formulario, Sufijo, Nombre).Ejecuta(listas, Sufijo.empty());
}

void LeeConfigFormulario(forms::Form& Formulario, const std::string& Sufijo, const std::string& Nombre) {
    ProcedimientoVacio(Formulario, Sufijo);
    Lectura lectura(Formulario, Sufijo);
    for (forms::Control* c : Formulario.Controls()) {
        // On reading, the filter is compared with the control's name only, not with its type.
        if (!Nombre.empty() && !vb::EqualsNoCase(c->Name(), Nombre)) continue;
        try {
            lectura.Control(*c);
        } catch (const vb::RuntimeError&) {
            // The control keeps what it had; the others are still restored.
        }
    }
    // `Nombre` filters only the controls: without a suffix the window is placed even when a single
    // control was asked for.
    if (!Sufijo.empty()) return;
    try {
        lectura.Ventana();
    } catch (const vb::RuntimeError&) {
    }
}
