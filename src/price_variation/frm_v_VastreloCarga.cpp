// Loading, the option rules of the command line's list, the class names, the
// toolbar commands, key forwarding, focus colours and unloading.

#include <string>

#include "database/DB_Dll.h"
#include "price_variation/VastreloTextos.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "propagation/ModGruposEmp.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "startup/Settings.h"
#include "startup/Styling.h"
#include "startup_sequence/Startup.h"
#include "suite/Suite.h"

namespace {

// Brings the window to its starting state and routes its commands. Form_Load starts the
// application and then runs its steps in a fixed order: the retail flag and the list from
// gParametroAdicional must be set before the title, the option rules and the rounding boxes, which
// depend on them. Toolbar commands go to the run or to the rounding according to the active tab.
// The enProceso_ flag holds back both commands and closing while work is in progress.
bool Bandera(const char* clave) { return vb::EqualsNoCase(vb::Trim(CfgDatos(clave)), "SI"); }

}  // namespace

void frm_v_Vastrelo::Form_Load() {
    suite::gUtil().CentraFormulario(*this, false);
    AsignaIconoFormulario(*this);
    std::string cadena;
    // Runs before the step runner exists, so an error here leaves Form_Load and none of the steps
    // below take place.
    IniciaAplicacion(false, "", cadena, 3);

    // Past start-up a failing step is reported and the window stays open.
    vb::ErrorSteps pasos("Form_Load",
                         [](const vb::RuntimeError& e, const std::string& rutina) {
                             return suite::gUtil().MuestraError(e, suite::ClsUtilidades::kBotonesError, rutina);
                         });
    // What a killed run or save still owed to the targets, before the
    // window takes any input; nothing shows when nothing is owed.
    pasos.run([] { ReplicaPendientes(); });
    pasos.run([&] {
        AplicaEstiloFormulario(*this, true);
        InicializaBarraEstado(sbStatusBar, "");
        DetalleOn();
        SSTab1.SetTab(0);
    });
    pasos.run([&] {
        // Only "SI", in any case and with outer blanks dropped, turns a flag on; a blank or any
        // other text leaves it off.
        mRetail = Bandera("RETAIL");
        mRespetarMarkup = Bandera("RespetarMKUP");
    });
    pasos.run([&] {
        // Cleared first, so a parameter without a bar leaves the window on the article master.
        mIdLista.clear();
        mTipoLista.clear();
        const long p = vb::InStr(gParametroAdicional, "|");
        if (p > 0) {
            // With "7|V" the bar is at position 2: the text before it, "7", is aligned to four
            // places, and the text after it gives the type "V".
            mIdLista = suite::gUtil().FormatoCodigo(vb::Left(gParametroAdicional, p - 1), 4);
            mTipoLista = vb::Trim(vb::Mid(gParametroAdicional, p + 1));
        }
    });
    pasos.run([&] {
        std::string titulo = vastrelo::kTituloLista;
        if (!ListaNombrada()) {
            titulo += " Base";
        } else {
            // The name is looked up by list type as well as by id, the pair that identifies the
            // list in this window.
            const std::string condicion = " TIPOLISTA = " + gDB().SQLValue(mTipoLista, "'");
            const std::string nombre =
                vb::TextOf(gDB().DatosTabla("V_MA_PRECIOS", mIdLista, "NOMBRE", "IdLista", 8, condicion, true, false));
            titulo += " " + mIdLista + " " + nombre;
        }
        LblTitulo.SetCaption(titulo);
    });
    pasos.run([&] { AplicaReglasOpciones(); });
    pasos.run([&] { TxtRedondeo.SetText(gCantidadDecimales); });
    pasos.run([&] { CargaNombresClases(); });
    pasos.run([&] {
        if (mRetail) {
            // The boxes count from 0 and the classes from 1, so these are classes 1 to 3 and box 3
            // is class 4. Retail shuts the first three out of the rounding and starts with class 4
            // ticked; the later boxes are left as they are.
            for (int k = 0; k <= 2; ++k) {
                chkPrecio(k).SetValue(forms::vbUnchecked);
                chkPrecio(k).SetEnabled(false);
            }
            chkPrecio(3).SetValue(forms::vbChecked);
            chkPrecio(3).SetEnabled(true);
        }
    });
    pasos.run([&] {
        txtRedDecimal.SetText(gCantidadDecimales);
        txtLimiteRedondeo.SetText(CfgDatos("RedondeoDecimalesArticulos"));
    });
    pasos.run([&] { CargaListasVenta(); });
}

// Trimmed because the id is padded: one made only of blanks still means the article master.
bool frm_v_Vastrelo::ListaNombrada() const { return !vb::Trim(mIdLista).empty(); }

// Narrows the options to what the list and the retail flag allow. It relies on mIdLista,
// mTipoLista and mRetail being loaded, and it only changes what differs from the controls' initial
// state.
void frm_v_Vastrelo::AplicaReglasOpciones() {
    // Leaves destination 1 as the one choice; used in retail for the article master and for lists
    // of a type other than V.
    auto reglaRetail = [&] {
        OptDestino(0).SetEnabled(false);
        OptDestino(1).SetEnabled(true);
        OptDestino(1).SetValue(true);
        for (int i = 2; i <= 8; ++i) OptDestino(i).SetEnabled(false);
    };
    // Hidden in every case first; only a named list of type V brings it back.
    OptTipoAplic(2).SetVisible(false);
    if (ListaNombrada()) {
        OptDestino(0).SetVisible(false);
        // Another option is selected along with hiding one, so that a hidden option does not
        // remain the chosen one.
        OptDestino(1).SetValue(true);
        OptTipoAplic(0).SetValue(true);
        OptTipoAplic(1).SetVisible(false);
        Label1(1).SetVisible(false);
        txtPolitica.SetVisible(false);
        lblDescPolitica.SetVisible(false);
        if (vb::EqualsNoCase(mTipoLista, "V")) {
            OptTipoAplic(2).SetVisible(true);
            if (mRetail) {
                // In a retail sale list, destinations 4 to 8 are open and 0 to 3 are closed, so
                // the selection made above on 1 has to move to 4.
                for (int i = 0; i <= 3; ++i) OptDestino(i).SetEnabled(false);
                for (int i = 4; i <= 8; ++i) OptDestino(i).SetEnabled(true);
                OptDestino(4).SetValue(true);
            }
        } else if (mRetail) {
            reglaRetail();
        }
    } else if (mRetail) {
        reglaRetail();
    }
}

// Returns a reference to the member itself, so a caller can assign the name through it. The range
// check comes before the lookup because the index is clase - 1 in an array of eight.
std::string& frm_v_Vastrelo::NombreClase(int clase) {
    std::string* nombres[] = {&mNombreClase1, &mNombreClase2, &mNombreClase3, &mNombreClase4,
                              &mNombreClase5, &mNombreClase6, &mNombreClase7, &mNombreClase8};
    if (clase < 1 || clase > 8) vb::Raise(vb::err::SubscriptOutOfRange);
    return *nombres[clase - 1];
}

void frm_v_Vastrelo::CargaNombresClases() {
    // Each statement on its own: one failing setting leaves the others.
    for (int i = 1; i <= 8; ++i) {
        // A blank setting gives the default name, while one that cannot be read leaves the class
        // with the name it already had.
        try {
            std::string nombre = vb::Trim(CfgDatos(("NOM_PCLASE" + std::to_string(i)).c_str()));
            NombreClase(i) = nombre.empty() ? vastrelo::NombreClasePorDefecto(i) : nombre;
        } catch (const vb::RuntimeError&) {
        }
    }
    for (int i = 1; i <= 8; ++i) {
        OptOrigen(i).SetCaption(NombreClase(i));
        OptDestino(i).SetCaption(NombreClase(i));
        // The rounding boxes are numbered from 0, hence the shift by one: class 1 labels box 0.
        chkPrecio(i - 1).SetCaption(NombreClase(i));
    }
}

void frm_v_Vastrelo::CargaListasVenta() {
    // Rows and headers are cleared first, so loading again does not double them.
    ListView1.ListItems().Clear();
    ListView1.ColumnHeaders().Clear();
    ListView1.SetGridLines(true);
    ListView1.ColumnHeaders().Add({}, "LISTA ", TextWidth(std::string(10, 'X')));
    ListView1.ColumnHeaders().Add({}, "NOMBRE", TextWidth(std::string(30, 'X')));
    ListView1.SetCheckboxes(true);

    ado::Recordset rs;
    std::string sql = "SELECT * FROM V_MA_PRECIOSCAB WHERE TipoLista='V'";
    gDB().AbrirRecordset(sql, rs, nullptr, 0, 1);
    // If the query did not open, the grid keeps its headers and stays without rows.
    if (rs.State() != ado::adStateOpen) return;
    while (!rs.Eof()) {
        const std::string id = vb::Trim(vb::TextOf(suite::gUtil().ValorCampo(rs.Fields("idLista"))));
        const std::string nombre = vb::Trim(vb::TextOf(suite::gUtil().ValorCampo(rs.Fields("nombre"))));
        // The key is the trimmed id behind an "@", while the visible text is the bare id; code
        // that takes the id from the key has to drop that first character.
        auto& fila = ListView1.ListItems().Add("@" + id, id);
        fila.SetSubItems(1, nombre);
        rs.MoveNext();
    }
    gDB().CierraRecordset(rs);
}

void frm_v_Vastrelo::DetalleOn() {
    Kelvast1.SetHabilitaBoton5(false);
    Kelvast1.SetHabilitaBoton6(false);
    Kelvast1.SetHabilitaBoton1(false);
    Kelvast1.SetHabilitaBoton3(false);
    Kelvast1.SetHabilitaBoton2(false);
    Kelvast1.SetHabilitaBoton4(false);
}

void frm_v_Vastrelo::Kelvast1_BotonPulsado(std::string& Clave) {
    // A run or a rounding lets events through once per row: a second
    // command then would start over what is running.
    if (enProceso_) return;
    const std::string clave = vb::UCase(Clave);
    // The loop exists for the retry answer: a command that finishes returns at once, and only a
    // failed one that the operator chooses to retry runs again from its beginning.
    for (;;) {
        try {
            if (clave == "GRABAR") {
                if (SSTab1.Tab() == 0)
                    ProcesoPrincipal();
                else if (SSTab1.Tab() == 1)
                    Redondea();
            } else if (clave == "CONSULTAR") {
                // The key handler takes its code by reference and so needs a variable. The command
                // acts as F5 in the rubro field, whichever tab is showing.
                int f5 = forms::vbKeyF5;
                txtRubro_KeyDown(f5, 0);
            } else if (clave == "CERRAR") {
                Unload();
            }
            return;
        } catch (const vb::RuntimeError& e) {
            // Error 5 ends the command without a message; AjusteRedondeo raises it for a step not
            // above zero. Other errors are shown to the operator.
            if (e.Number() == vb::err::InvalidProcedureCall) return;
            const int respuesta =
                suite::gUtil().MuestraError(e, suite::ClsUtilidades::kBotonesError, vastrelo::kRutinaBotones);
            if (respuesta != vb::kAnswerRetry) return;
        }
    }
}

// Only the key code is passed on, so the toolbar does not learn whether Shift, Ctrl or Alt was
// held.
void frm_v_Vastrelo::Form_KeyDown(int& KeyCode, int /*Shift*/) { Kelvast1.ProcesaTecla(KeyCode); }

void frm_v_Vastrelo::TxtFields_KeyPress(int& KeyAscii) { suite::gControles().FiltraTecla(TxtFields, KeyAscii); }

// Losing the focus sets plain white and black, not the colours the field had before it gained the
// focus.
void frm_v_Vastrelo::ColoresFoco(forms::TextBox& campo, bool conFoco) {
    campo.SetBackColor(conFoco ? gColorFondo : forms::vbWhite);
    campo.SetForeColor(conFoco ? gColorLetra : forms::vbBlack);
}

void frm_v_Vastrelo::TxtFields_GotFocus() { ColoresFoco(TxtFields, true); }
void frm_v_Vastrelo::TxtFields_LostFocus() { ColoresFoco(TxtFields, false); }
void frm_v_Vastrelo::txtPolitica_GotFocus() { ColoresFoco(txtPolitica, true); }
void frm_v_Vastrelo::txtPolitica_LostFocus() { ColoresFoco(txtPolitica, false); }
void frm_v_Vastrelo::TxtRedondeo_GotFocus() { ColoresFoco(TxtRedondeo, true); }
void frm_v_Vastrelo::TxtRedondeo_LostFocus() { ColoresFoco(TxtRedondeo, false); }

void frm_v_Vastrelo::Form_QueryUnload(bool& Cancel, int /*UnloadMode*/) {
    // Closing in the middle of a run would end the program between a row's
    // store and its replication.
    if (enProceso_) Cancel = true;
}

// Cancel is left untouched, so this step does not hold the window open; refusing to close is up to
// Form_QueryUnload. The application is shut down before the window is hidden.
void frm_v_Vastrelo::Form_Unload(bool& /*Cancel*/) {
    FinalizaAplicacion();
    Hide();
}
