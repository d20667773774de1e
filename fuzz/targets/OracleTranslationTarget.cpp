#include <string>

#include "FuzzTargets.h"
#include "database/OracleTranslation.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"

namespace fuzz {

// A statement translates or raises a run-time error; a batch is split and
// run against a connection that records nothing.
int OracleTranslation(const uint8_t* data, size_t size) {
    static const bool pinned = [] {
        vb::Locale::setCurrent(vb::Locale::esAR());
        return true;
    }();
    (void)pinned;
    const std::string text(Text(data, size));
    try {
        (void)oracle::Traduce(text);
    } catch (const vb::RuntimeError&) {
    }
    oracle::ConexionLote conexion;
    conexion.BeginTrans = [] {};
    conexion.CommitTrans = [] {};
    conexion.RollbackTrans = [] {};
    conexion.Ejecuta = [](const std::string&) { return 1L; };
    conexion.DevuelveFilas = [&](const std::string& sql) { return sql.size() % 2 == 0; };
    std::string lote = text;
    long filas = 0;
    try {
        oracle::EjecutaLote(lote, filas, conexion);
    } catch (const vb::RuntimeError&) {
    }
    return 0;
}

}  // namespace fuzz
