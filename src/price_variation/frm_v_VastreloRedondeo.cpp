// The rounding tab: the stored prices of the checked classes rise to the
// next multiple of a step and are then rounded to a number of decimals, in
// the article master (not in retail installations) and in the checked sale
// lists, optionally only for one rubro. Nothing is replicated.

#include <string>

#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "price_variation/VastreloTextos.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/ServerServices.h"
#include "startup/Settings.h"
#include "suite/Suite.h"

namespace {

void Progreso(forms::PictureBox& cuadro, ado::Recordset& rs) {
    const long posicion = rs.AbsolutePosition();
    const long total = rs.RecordCount();
    DibujaProgreso(cuadro, vb::Variant(total > 0 ? posicion * 100.0 / total : 0.0), 255,
                   " Leidos: " + std::to_string(posicion) + " DE " + std::to_string(total) + " Avance: ");
}

}  // namespace

void frm_v_Vastrelo::chkTodos_Click() {
    if (chkTodos.Value() != forms::vbChecked) return;
    for (int k = 0; k < 8; ++k) chkPrecio(k).SetValue(forms::vbChecked);
}

void frm_v_Vastrelo::chkTodasListas_Click() {
    if (chkTodasListas.Value() != forms::vbChecked) return;
    for (forms::ListItem& fila : ListView1.ListItems()) fila.SetChecked(true);
}

void frm_v_Vastrelo::cmdAplicar_Click() {
    if (enProceso_) return;
    RedondeaConManejo("cmdAplicar_Click");
}

// As the toolbar treats its commands: error 5 ends the rounding silently,
// any other is shown; retry starts the rounding again.
void frm_v_Vastrelo::RedondeaConManejo(const std::string& rutina) {
    for (;;) {
        try {
            Redondea();
            return;
        } catch (const vb::RuntimeError& e) {
            if (e.Number() == vb::err::InvalidProcedureCall) return;
            if (suite::gUtil().MuestraError(e, suite::ClsUtilidades::kBotonesError, rutina) != vb::kAnswerRetry) return;
        }
    }
}

void frm_v_Vastrelo::Redondea() {
    // Both fields read as the caption's "0.25" is written, the way stored
    // numbers are: one "." or, on any workstation, "," as the point and no
    // thousands groups, so that the check and the value never part ("0.10"
    // and "0,10" are a step of 0.10, "1.000" is 1; "1.0.0" is refused).
    const std::optional<double> decimalesLeidos = NumeroConfiguracion(txtRedDecimal.Text());
    if (!decimalesLeidos) {
        forms::MsgBox(vastrelo::kDecimalesNoNumerico, forms::vbCritical + forms::vbOKOnly, vastrelo::kAviso);
        return;
    }
    const std::optional<double> pasoLeido = NumeroConfiguracion(txtLimiteRedondeo.Text());
    if (!pasoLeido) {
        forms::MsgBox(vastrelo::kEnteroNoNumerico, forms::vbCritical + forms::vbOKOnly, vastrelo::kAviso);
        return;
    }
    const int16_t decimales = vb::Variant(*decimalesLeidos).toInteger();
    const float paso = static_cast<float>(*pasoLeido);
    if (!(paso > 0)) {
        forms::MsgBox(vastrelo::kEnteroNoPositivo, forms::vbCritical + forms::vbOKOnly, vastrelo::kAviso);
        return;
    }
    auto rubro = [&]() -> std::string {
        return txtRubro.Text().empty() ? std::string() : suite::gUtil().FormatoCodigo(txtRubro.Text(), 4);
    };
    auto algunaClase = [&] {
        for (int k = 0; k < 8; ++k)
            if (chkPrecio(k).Value() == forms::vbChecked) return true;
        return false;
    };
    if (!algunaClase()) return;

    enProceso_ = true;
    struct Fin {
        bool& b;
        forms::BusyGuard busy;
        ~Fin() { b = false; }
    } fin{enProceso_, forms::BusyGuard()};

    // New prices of a row for the classes checked now; empty when none changes.
    auto nuevosPrecios = [&](ado::Recordset& rs) {
        std::vector<std::pair<std::string, vb::Currency>> cambios;
        for (int k = 1; k <= 8; ++k) {
            if (chkPrecio(k - 1).Value() != forms::vbChecked) continue;
            const std::string columna = "precio" + std::to_string(k);
            const vb::Variant v = rs.Fields(columna).Value();
            if (v.isNull() || !(v.toCurrency() > vb::Currency())) continue;
            cambios.emplace_back(columna, darValor(v.toCurrency(), decimales, paso));
        }
        return cambios;
    };
    auto graba = [&](const std::string& tabla, int desdeTrigger,
                     const std::vector<std::pair<std::string, vb::Currency>>& cambios, const std::string& donde,
                     ValoresSQL clave) {
        std::string sql = "UPDATE " + tabla + " SET desdetrigger = " + std::to_string(desdeTrigger);
        ValoresSQL valores;
        for (const auto& [columna, valor] : cambios) {
            sql += ", " + columna + " = ?";
            valores.emplace_back(valor);
        }
        valores.insert(valores.end(), clave.begin(), clave.end());
        gDB().gCnn.Execute(gDB().ORACLE_Dicc(sql + donde), valores);
    };

    if (!mRetail) {
        std::string sql = "select * from v_ma_articulos where suspendido = 0 ";
        const std::string r = rubro();
        if (!r.empty()) sql += " and idrubro = " + gDB().SQLValue(r, "'");
        ado::Recordset rs;
        gDB().AbrirRecordset(sql, rs, nullptr, 0, 1);
        while (rs.State() == ado::adStateOpen && !rs.Eof()) {
            Progreso(Picture1, rs);
            const auto cambios = nuevosPrecios(rs);
            if (!cambios.empty())
                graba("V_MA_ARTICULOS", 1, cambios, " WHERE IdArticulo = ?", {rs.Fields("IdArticulo").Value()});
            forms::DoEvents();
            rs.MoveNext();
        }
        gDB().CierraRecordset(rs);
    }

    for (int i = 1; i <= ListView1.ListItems().Count(); ++i) {
        forms::ListItem& item = ListView1.ListItems().Item(i);
        if (!item.Checked()) continue;
        const std::string lista = suite::gUtil().FormatoCodigo(vb::Replace(vb::Trim(item.Key()), "@", ""), 4);
        // Only sale lists: a purchase list of the same id keeps its prices.
        std::string sql = "SELECT * FROM V_MA_PRECIOS WHERE IDLISTA = " + gDB().SQLValue(lista, "'") +
                          " AND TIPOLISTA = 'V'";
        const std::string r = rubro();
        if (!r.empty()) sql += " AND rubro = " + gDB().SQLValue(r, "'");
        sql += " ORDER BY idarticulo";
        ado::Recordset rs;
        gDB().AbrirRecordset(sql, rs, nullptr, 0, 1);
        while (rs.State() == ado::adStateOpen && !rs.Eof()) {
            Progreso(Picture1, rs);
            const auto cambios = nuevosPrecios(rs);
            forms::DoEvents();
            if (!cambios.empty())
                graba("V_MA_PRECIOS", 0, cambios, " WHERE IdLista = ? AND TipoLista = 'V' AND IdArticulo = ?",
                      {rs.Fields("IdLista").Value(), rs.Fields("IdArticulo").Value()});
            rs.MoveNext();
        }
        gDB().CierraRecordset(rs);
    }
    forms::MsgBox(vastrelo::kProcesoFinalizado, forms::vbInformation + forms::vbOKOnly, vastrelo::kAviso);
}
