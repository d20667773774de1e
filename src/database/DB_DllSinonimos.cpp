// The synonym tables through which users who are not administrators read the
// protected tables.

#include <string>
#include <string_view>

#include "database/DB_Dll.h"
#include "database/DB_DllInternal.h"
#include "database/Session.h"
#include "runtime/Strings.h"
#include "suite/App.h"

namespace {

// The table name is recognised only between these characters; the
// characters themselves stay.
constexpr std::string_view kContextos[][2] = {{" ", " "}, {"(", " "}, {" ", "."}, {"(", "."}, {",", "."}};

std::string Sustituye(std::string texto, std::string_view tabla, std::string_view sinonimo) {
    for (const auto& contexto : kContextos) {
        const std::string antes(contexto[0]), despues(contexto[1]);
        texto = vb::Replace(texto, antes + std::string(tabla) + despues, antes + std::string(sinonimo) + despues, 1,
                            -1, vb::Compare::Text);
    }
    return texto;
}

bool EsPrograma(std::initializer_list<std::string_view> nombres) {
    const std::string programa = suite::App::EXEName();
    for (auto nombre : nombres)
        if (vb::EqualsNoCase(programa, nombre)) return true;
    return false;
}

}  // namespace

std::string DB_Dll::SS_TSinonimos(const std::string& Sql) const {
    if (gEsAdmin) return dbdll::QuitaPrefijoAdmin(Sql);
    if (dbdll::Contiene(Sql, "MV_ASIENTOS") && !gConfidencialidad) return dbdll::QuitaPrefijoAdmin(Sql);

    std::string texto = Sustituye(Sql, "MA_CUENTAS", "SS_MA_CUENTAS");
    texto = vb::Replace(texto, "{MA_CUENTAS.", "{SS_MA_CUENTAS.", 1, -1, vb::Compare::Text);
    // A statement that names any table with the prefix keeps the real
    // account table, also where it wrote the synonym itself.
    if (dbdll::Contiene(texto, "@admin_")) {
        texto = vb::Replace(texto, "@Admin_MA_CUENTAS", "MA_CUENTAS", 1, -1, vb::Compare::Text);
        texto = vb::Replace(texto, "SS_MA_CUENTAS", "MA_CUENTAS", 1, -1, vb::Compare::Text);
    }
    if (!EsPrograma({"BRUNELA", "QUENFOR"})) texto = Sustituye(texto, "V_TA_DEPOSITO", "SS_V_TA_DEPOSITO");
    texto = Sustituye(texto, "MV_ASIENTOS", "SS_MV_ASIENTOS");
    if (!EsPrograma({"LADRIMO", "PIRUL"})) texto = Sustituye(texto, "V_TA_FAMILIAS", "SS_V_TA_FAMILIAS");
    texto = Sustituye(texto, "V_TA_CAJAS", "SS_V_TA_CAJAS");
    texto = Sustituye(texto, "AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO");
    texto = Sustituye(texto, "AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO");
    return dbdll::QuitaPrefijoAdmin(texto);
}
