// The operator's choices before a run: the kind of variation, the scope and
// its filter, the confirmation text, the policy field, and the rubro field of
// the rounding tab.

#include <string>

#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "price_variation/VastreloTextos.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "startup/Settings.h"
#include "startup/TimedMessageBox.h"
#include "suite/Suite.h"

// Index is the kind of variation that ModoElegido later reads: 0 percentage, 1 policy, 2 markup
// points. The value box serves kinds 0 and 2, the policy box only kind 1, and both frames are
// enabled only for a percentage.
void frm_v_Vastrelo::OptTipoAplic_Click(int Index) {
    Frame1(0).SetEnabled(Index == 0);
    Frame1(1).SetEnabled(Index == 0);
    Label1(0).SetVisible(Index == 0 || Index == 2);
    TxtFields.SetVisible(Index == 0 || Index == 2);
    txtPolitica.SetVisible(Index == 1);
    Label1(1).SetVisible(Index == 1);
    lblDescPolitica.SetVisible(Index == 1);
    // Points of markup start from preset options: the destination is the configured sale price
    // class and the origin is option 0. A configured class 4, for example, selects OptDestino(4).
    if (Index == 2) {
        Label1(0).SetCaption(vastrelo::kRotuloPuntos);
        std::string aux;
        const double clase = NumeroInicialConfiguracion(Cfg("ClasePrecioVenta", aux, "DATOS"));
        const int destino = vb::Variant(clase).toInteger();
        // A class outside the options selects nothing; the run then refuses
        // a destination that is not offered.
        if (destino >= 0 && destino <= 8) OptDestino(destino).SetValue(true);
        OptOrigen(0).SetValue(true);
    } else {
        Label1(0).SetCaption(vastrelo::kRotuloPorcentaje);
    }
}

// Option 2 asks for a filter; the others drop it. mFiltro is the condition the run uses, and
// filtro_ holds the chosen names for the confirmation text, so the two must change together.
void frm_v_Vastrelo::OptTipo_Click(int Index) {
    if (Index == 2) {
        mFiltro = FiltrosAumento();
        txtMensaje.SetText(mMensajeConfirmacion);
        MsgBoxTemporal(vastrelo::kPulseGrabar, 0, vastrelo::kATENCION, 2);
    } else {
        // PreparaCorrida copies mFiltro whatever option is selected, so a condition left here
        // would still narrow a run over all articles.
        mFiltro.clear();
        filtro_.reset();
        mMensajeConfirmacion = vastrelo::kTodosLosArticulos;
        txtMensaje.SetText(mMensajeConfirmacion);
    }
}

void frm_v_Vastrelo::CmdFiltros_Click() {
    if (!OptTipo(2).Value())
        OptTipo(2).SetValue(true);  // its Click runs the filter step
    else
        OptTipo_Click(2);
}

// Called when the filter is chosen and again by PreguntaConfirmacion, since the kind or the value
// may have changed in between. Without a chosen filter the text is empty. The value is written in
// the workstation's format.
std::string frm_v_Vastrelo::MensajeConfirmacion(Modo modo, double valor) const {
    if (!filtro_) return {};
    const std::string texto = vb::DoubleText(valor, vb::Locale::current());
    const FiltroElegido& f = *filtro_;
    std::string m;
    switch (modo) {
        case Modo::Porcentaje:
            m = "Esta por aplicar una variación del " + texto + "% a todos los artículos con la siguiente condición:";
            break;
        case Modo::Markup:
            m = "Esta por aplicar una variación de " + texto +
                " puntos a todos los artículos con la siguiente condición:";
            break;
        case Modo::Politica:
            m = "Esta por aplicar una politica de precios a todos los articulos con la siguiente condición:";
            break;
    }
    m += "\r\nFamilias: " + f.Familias;
    m += "\r\nMarcas: " + f.Marcas;
    m += "\r\nProveedores: " + f.Proveedores;
    m += "\r\nRubros: " + f.Rubros;
    if (modo != Modo::Markup) m += "\r\nArtículos: " + f.Articulos;
    m += "\r\n¿Confirma?";
    return m;
}

std::string frm_v_Vastrelo::FiltrosAumento() {
    const Modo modo = ModoElegido();
    // Converted as PreparaCorrida converts it, so the text shows the same amount the run would
    // apply.
    const double valor = suite::gUtil().ConvierteAMoneda(TxtFields.Text()).toDouble();
    FiltroElegido elegido = AbreFiltroArticulos();
    // An empty Where counts as no filter: the earlier choice and its text are dropped, and the
    // empty result leaves the run unrestricted. PreguntaConfirmacion then asks with its wording
    // for all articles.
    if (elegido.Where.empty()) {
        filtro_.reset();
        mMensajeConfirmacion.clear();
        return {};
    }
    filtro_ = elegido;
    mMensajeConfirmacion = MensajeConfirmacion(modo, valor);
    return elegido.Where;
}

// A description belongs to the code checked last: once the box changes it
// shows "..." until Enter (or, for the rubro, a lookup pick) checks it again.
void frm_v_Vastrelo::txtPolitica_Change() { lblDescPolitica.SetCaption("..."); }

// Serves only the description on screen; PreparaCorrida looks the policy up again before a run.
// The caption is reset first, so a code that is not found keeps "...".
void frm_v_Vastrelo::txtPolitica_KeyDown(int& KeyCode, int /*Shift*/) {
    if (!suite::gControles().EsTeclaAceptar(KeyCode)) return;
    lblDescPolitica.SetCaption("...");
    ado::Recordset rs;
    if (gDB().ExisteEnTabla("v_ta_politicaprecios", txtPolitica.Text(), "codigo", &rs, 8, "", true)) {
        lblDescPolitica.SetCaption(vb::Trim(vb::TextOf(suite::gUtil().ValorCampo(rs.Fields("Descripcion")))));
    } else {
        forms::MsgBox(vastrelo::kPoliticaNoExiste, forms::vbCritical + forms::vbOKOnly, vastrelo::kAvisoOperadorExcl);
    }
    gDB().CierraRecordset(rs);
}

void frm_v_Vastrelo::txtRubro_Change() { lblRubro.SetCaption("..."); }

void frm_v_Vastrelo::txtRubro_GotFocus() { Kelvast1.SetHabilitaBoton3(true); }

// F5 picks a code and then goes through the same check as Enter; other keys do nothing. A blank
// pick leaves the box and its description as they were.
void frm_v_Vastrelo::txtRubro_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == forms::vbKeyF5) {
        const std::string v = BuscaRubro();
        if (vb::Trim(v).empty()) return;
        // Set before the lookup, because a change of the text resets the description to "...",
        // which would wipe out a name already shown.
        txtRubro.SetText(vb::Trim(v));
    } else if (KeyCode != forms::vbKeyReturn) {
        return;
    }
    ado::Recordset rs;
    if (gDB().ExisteEnTabla("V_TA_RUBROS", txtRubro.Text(), "IdRubro", &rs, 8, "", true)) {
        lblRubro.SetCaption(vb::TextOf(suite::gUtil().ValorCampo(rs.Fields("Descripcion"))));
    } else {
        forms::MsgBox(vastrelo::kRubroNoExiste, forms::vbCritical + forms::vbOKOnly, vastrelo::kAviso);
        lblRubro.SetCaption("...");
    }
    // Reached whether or not the code was found, so the recordset is closed either way.
    gDB().CierraRecordset(rs);
}
