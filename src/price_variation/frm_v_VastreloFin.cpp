// End of a run: the report to the operator, the grid of the updated list
// rows, the hand-over of the ingredients whose cost changed and the closing
// notice.

#include <functional>
#include <string>

#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "price_variation/VastreloTextos.h"
#include "price_variation/frm_v_VastreloCorrida.h"
#include "propagation/RT_ARTICULOS.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/TimedMessageBox.h"
#include "suite/Suite.h"

namespace {

// A price-class name as a bracketed column alias.
std::string Alias(const std::string& nombre) { return "[" + vb::Replace(nombre, "]", "]]") + "]"; }

}  // namespace

void frm_v_Vastrelo::TerminaCorrida(Corrida& c) {
    vb::ErrorSteps pasos(vastrelo::kRutinaProceso,
                         [this](const vb::RuntimeError& e, const std::string&) { return PreguntaError(e); });
    pasos.run([&] { PicMsg.SetVisible(false); });
    pasos.run([&] {
        if (c.contador == 0) {
            forms::MsgBox(vastrelo::kSinArticulos, forms::vbOKOnly + forms::vbQuestion, vastrelo::kAvisoOperador);
        } else if (!vb::Trim(mIdLista).empty() && !mTipoLista.empty() && !mRetail) {
            if (forms::MsgBox(vastrelo::kVerConsulta, forms::vbYesNo + forms::vbQuestion, vastrelo::kConfirmacion) ==
                forms::vbYes) {
                std::string sql = "SELECT IDARTICULO,DESCRIPCIONARTICULO,COSTO";
                for (int i = 1; i <= 8; ++i) sql += ",PRECIO" + std::to_string(i) + " AS " + Alias(NombreClase(i));
                sql += " FROM " + c.tabla + " WHERE IDARTICULO IN(" + c.ids.substr(1) + ") ";
                if (c.lista) sql += " AND  " + c.soloLista;
                MuestraActualizados(sql, gDB().gConnString, vastrelo::kTituloConsulta);
            } else {
                forms::MsgBox("Se actualizaron correctamente " + std::to_string(c.contador) + " registros.",
                              forms::vbOKOnly + forms::vbQuestion, vastrelo::kAvisoOperador);
            }
        }
    });
    {
        // The composed articles that keep their cost are reported once, after the last hand-over.
        CorridaCompuestos compuestos;
        for (const std::string& id : c.modificados) pasos.run([&] { EntregaInsumo(id); });
    }
    pasos.run([&] { MsgBoxTemporal(vastrelo::kFinalizado, 0, vastrelo::kATENCION, 2); });
}
