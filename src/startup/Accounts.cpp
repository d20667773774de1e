/*
 * Looks for an account with at most two parameterised queries, one on each code column, both
 * opening the caller's recordset, so a second query replaces the result of the first.
 */
#include "startup/Accounts.h"

#include <memory>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Variant.h"
#include "startup/ErrorDialog.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

bool ExisteCuenta(std::string& Codigo, ado::RecordsetPtr& RsCuenta, bool SoloLectura, bool& PorCodigoOpcional) {
    if (!RsCuenta) RsCuenta = std::make_shared<ado::Recordset>();
    ado::Recordset& rs = *RsCuenta;
    const long cursor = SoloLectura ? 0 : 2;
    const long bloqueo = SoloLectura ? 1 : 3;
    vb::ErrorSteps pasos("ExisteCuenta", ManejoErroresAsk());

    const auto busca = [&](const char* columna) {
        bool encontrada = false;
        pasos.run([&] {
            std::string sql = std::string("SELECT * FROM MA_CUENTAS with(nolock) WHERE ") + columna + " = ?";
            gDB().AbrirRecordsetParam(sql, {vb::Variant(Codigo)}, rs, nullptr, cursor, bloqueo, -1, true);
            encontrada = !rs.Bof();
        });
        // A hit counts only while the error handler has not ended the routine, so the final return
        // and this one test the same state.
        return encontrada && !pasos.left();
    };
    const auto codigoDeLaFila = [&] {
        pasos.run([&] { Codigo = vb::TextOf(suite::gUtil().ValorCampo(rs("Codigo"))); });
    };

    bool resultado = false;
    if (busca(PorCodigoOpcional ? "CodigoOpcional" : "Codigo")) {
        resultado = true;
        codigoDeLaFila();
    } else if (PorCodigoOpcional) {
        // This hit was made on Codigo itself, so the caller's text is kept, and PorCodigoOpcional
        // stays true.
        resultado = busca("Codigo");
    } else if (busca("CodigoOpcional")) {
        resultado = true;
        PorCodigoOpcional = true;
        codigoDeLaFila();
    }
    return resultado && !pasos.left();
}
