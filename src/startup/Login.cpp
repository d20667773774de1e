#include "startup/Login.h"

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "runtime/Strings.h"
#include "startup/Globals.h"
#include "suite/App.h"
#include "suite/Suite.h"

namespace {

// The SISTEMA values of the running program, as SQL literals.
std::string SistemasAceptados() {
    if (vb::EqualsNoCase(suite::App::EXEName(), kSistemaVelmor)) return gDB().SQLValue(kSistemaVelmor, "'");
    std::string lista;
    for (const char* s : kSistemasSuite) lista += (lista.empty() ? "" : ",") + gDB().SQLValue(s, "'");
    return lista;
}

}  // namespace

bool ValidaUsuario(const std::string& NombreUsuario, const std::string& Clave) {
    DB_Dll& db = gDB();
    if (vb::EqualsNoCase(NombreUsuario, db.gDBName)) {
        // The database's own login: only with its configured password, as typed.
        if (db.gUserPassWord.empty() || Clave != db.gUserPassWord) return false;
        gUsuarioLogeado = NombreUsuario;
        return true;
    }

    std::string sql = "SELECT * FROM TA_USUARIOS WHERE NOMBRE = " + db.SQLValue(vb::Trim(NombreUsuario), "'") +
                      " AND SISTEMA IN (" + SistemasAceptados() + ")";
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // A query that failed has been reported and closed: the user is refused.
    if (rs.State() == 0) return false;
    bool aceptado = false;
    if (!rs.Eof()) {
        gUsuarioLogeado = NombreUsuario;
        const std::string guardada = suite::gUtil().DecodificaTexto(vb::TextOf(rs("PassWord").Value()));
        aceptado = vb::EqualsNoCase(Clave, guardada);
        const vb::Variant marca = rs("Administrador").Value();
        gEsAdministrador = marca.isNull() ? false : marca.toBool();
    }
    db.CierraRecordset(rs);
    return aceptado;
}
