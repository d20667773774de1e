/*
 * Opens two secondary SQL Server connections: one to the statistics database on the main server,
 * and one that tests whether a point of sale or a remote statistics server can be reached. The
 * connection values come from the caller, from the installation file or from settings read with
 * CfgTV. ConexionBaseRemota without a server reads those settings through gDBEstadisticas(), so
 * ConectaBaseEstadisticas has to run first. Reachability results go to V_TA_TPV on the main
 * database, not on the remote one. The statistics path passes over its failures, while the remote
 * path asks the operator.
 */
#include "startup/RemoteConnections.h"

#include <array>
#include <functional>
#include <string_view>

#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/Clock.h"
#include "startup/CommandLine.h"
#include "startup/ErrorDialog.h"
#include "startup/Globals.h"
#include "startup/ServerServices.h"
#include "startup/Settings.h"
#include "startup/SuitePrograms.h"
#include "suite/App.h"
#include "suite/Suite.h"

namespace {

// The suite's programs whose unreachable points of sale keep pending data:
// customers and suppliers (MIRLATOS), code tables (TORVANEL) and
// salespersons, article masters, data sheets.
constexpr std::array<std::string_view, 1> kProgramasClientesProveedores = {"MIRLATOS"};
constexpr std::array<std::string_view, 2> kProgramasTablas = {"TORVANEL", "VENDEDORES"};
constexpr std::array<std::string_view, 2> kProgramasFichas = {"FICHASTECNICAS", "FICHASTECNICASTPV"};

template <size_t N>
bool EnLista(const std::array<std::string_view, N>& nombres, const std::string& exe) {
    for (std::string_view n : nombres)
        if (vb::EqualsNoCase(n, exe)) return true;
    return false;
}

// ADO states are bit flags with 0 for closed, so a connection that is still connecting or
// executing counts as open too.
bool Abierta(DB_Dll& db) { return db.gCnn.State() != 0; }

void CierraSiAbierta(DB_Dll& db) {
    if (Abierta(db)) db.gCnn.Close();
}

// The four keys of one remote statistics server, in the order they are tested.
struct ClavesRemotas {
    const char* servidor;
    const char* base;
    const char* usuario;
    const char* clave;
};
// The second server's keys are read, and stored when blank, only if the first server does not
// open.
constexpr ClavesRemotas kServidoresRemotos[] = {{"grServer", "grdbname", "gruser", "grpass"},
                                                {"grServer1", "grdbname1", "gruser1", "grpass1"}};

// Matches "pass" anywhere and in any case: "grpass" and "grpass1" qualify, "gruser1" does not.
bool EsClaveDePassword(const std::string& clave) { return vb::InStr(clave, "pass", vb::Compare::Text) > 0; }

// The value of a remote key; a blank one is stored (its default, or empty for
// a password, which stays in memory only) and the default is used.
std::string LeeClaveRemota(const std::string& clave) {
    std::string aux;
    std::string valor = CfgTV(clave, aux);
    // CfgTV answers one blank for a missing row and "" after a failed read; trimming treats both
    // as blank.
    if (vb::Trim(valor).empty()) {
        const std::string defecto = DefectoClaveRemota(clave);
        GrabaCfgTV(clave, EsClaveDePassword(clave) ? std::string() : defecto, "", false, "DATOS", true);
        valor = defecto;
    }
    return valor;
}

}  // namespace

BaseEstadisticasIni LeeBaseEstadisticasIni() {
    BaseEstadisticasIni ini;
    ini.Base = suite::gIni().LeeIni(kArchivoInstalacion, "Estadisticas", "Base", "");
    ini.Usuario = suite::gIni().LeeIni(kArchivoInstalacion, "Estadisticas", "Usuario", "");
    ini.Clave = suite::gIni().LeeIni(kArchivoInstalacion, "Estadisticas", "Clave", "");
    return ini;
}

std::string DefectoClaveRemota(const std::string& Clave) {
    return suite::gIni().LeeIni(kArchivoInstalacion, "EstadisticasRemotas", Clave, "");
}

// Each step has its own PassOver, so a failed one does not keep the next from running. If the ini
// read fails, for instance, the three strings stay empty and the open is still tried.
void ConectaBaseEstadisticas() {
    gTimeOut = kTimeOutPredeterminado;
    DB_Dll& est = gDBEstadisticas();
    BaseEstadisticasIni ini;
    vb::PassOver([&] { CierraSiAbierta(est); });
    vb::PassOver([&] { ini = LeeBaseEstadisticasIni(); });
    vb::PassOver([&] {
        est.gProveedor = "SQLOLEDB";
        est.gServidor = gDB().gServidor;
        est.gDBName = ini.Base;
        est.gUsuario = ini.Usuario;
        est.gUserPassWord = ini.Clave;
    });
    vb::PassOver([&] { est.OpenServerADODB(false, 3, "", true, false); });
    // TimeOut is kept in the statistics database itself, so it can be read only once that
    // connection is open; otherwise the default set at the start stands.
    if (est.gOpenFlag) {
        vb::PassOver([&] { est.gCnn.SetDefaultDatabase(ini.Base); });
        vb::PassOver([&] {
            std::string aux;
            // Text such as "30 seg" gives 30; a missing row comes back as one blank and gives 0.
            gTimeOut = vb::Variant(NumeroInicialConfiguracion(CfgTV("TimeOut", aux))).toInteger();
        });
        vb::PassOver([&] {
            // The row is written with 0, not 45: the default is applied in memory below, and the
            // table keeps showing that no value was chosen.
            if (gTimeOut == 0) GrabaCfgTV("TimeOut", 0, "", false, "BaseDeDatos", true);
        });
    }
    if (gTimeOut == 0) gTimeOut = kTimeOutPredeterminado;
}

bool ConexionBaseRemota(const std::string& Servidor, const std::string& Base, const std::string& Usuario,
                        const std::string& Clave, const std::string& CodigoTPV, const std::string& Puerto,
                        bool /*SinEfecto*/) {
    // Returns before the close below, so a connection already open on gDBRemota() stays as it was.
    if (vb::Trim(Puerto) == kPuertoMySql) return false;

    DB_Dll& remota = gDBRemota();
    bool resultado = false;
    // Retry is passed on as such and any other answer becomes Abort, which pasos.left() reports
    // afterwards; the function then gives up with false.
    vb::ErrorSteps pasos("Conexion Base Remota", [](const vb::RuntimeError& e, const std::string& rutina) {
        return ManejoErrores(e, vb::Variant(forms::vbRetryCancel), rutina) == vb::kAnswerRetry
                   ? vb::kAnswerRetry
                   : vb::kAnswerAbort;
    });
    // An operation on a closed object raises no dialog here, since the connection may be closed
    // already or may never have opened.
    pasos.passOver({vb::err::ObjectClosed});

    pasos.run([&] { CierraSiAbierta(remota); });
    if (pasos.left()) return false;

    // Opens gDBRemota on one server; whether it opened.
    auto conecta = [&](const std::string& servidor, const std::string& base, const std::string& usuario,
                       const std::string& clave) {
        pasos.run([&] {
            remota.gProveedor = "SQLOLEDB";
            remota.gServidor = ObtieneNombreServidor(vb::Trim(servidor));
            remota.gDBName = vb::Trim(base);
            remota.gUsuario = vb::Trim(usuario);
            remota.gUserPassWord = vb::Trim(clave);
        });
        pasos.run([] { forms::DoEvents(); });
        pasos.run([&] { remota.OpenServerADODB(false, 3, "", true, false); });
        // The open can fail without an abort. The caller then marks the point of sale as
        // unreachable or tries the next server.
        if (pasos.left() || !remota.gOpenFlag) return false;
        // Uses gDBName because it holds the trimmed name, unlike the argument.
        pasos.run([&] { remota.gCnn.SetDefaultDatabase(remota.gDBName); });
        pasos.run([&] { remota.gCnn.SetCommandTimeout(kTimeOutRemoto); });
        return !pasos.left();
    };

    if (!Servidor.empty()) {
        const bool abierta = conecta(Servidor, Base, Usuario, Clave);
        if (pasos.left()) return false;
        std::string codigo;
        // Turned into a quoted literal once, because the code is concatenated into the statements
        // below.
        pasos.run([&] { codigo = gDB().SQLValue(suite::gUtil().FormatoCodigo(std::string_view(CodigoTPV)), "'"); });
        if (abierta) {
            resultado = true;
            if (!CodigoTPV.empty())
                pasos.run([&] {
                    std::string sql = "UPDATE V_TA_TPV SET CONECTADO = 1 WHERE CODIGO = " + codigo;
                    gDB().EjecutaConsultaSQL(sql);
                });
        } else if (!CodigoTPV.empty()) {
            pasos.run([&] {
                std::string sql = "UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = " +
                                  gDB().SQLValue(vb::Variant(AlMinuto(FechaServidor()))) + " WHERE CODIGO = " + codigo;
                gDB().EjecutaConsultaSQL(sql);
            });
            pasos.run([&] {
                // The first matching list decides: "mirlatos" sets the customer and supplier
                // flags, "VENDEDORES" the tables flag. A program in no list leaves sql empty, and
                // no pending flag is touched.
                const std::string exe = suite::App::EXEName();
                std::string sql;
                if (EnLista(kProgramasClientesProveedores, exe))
                    sql = "UPDATE V_TA_TPV SET PEND_CLIENTES= 1, PEND_PROVEEDORES = 1 WHERE CODIGO = " + codigo;
                else if (EnLista(kProgramasTablas, exe))
                    sql = "UPDATE V_TA_TPV SET PEND_TABLAS = 1 WHERE CODIGO = " + codigo;
                else if (EsProgramaMaestroArticulos(exe) || EnLista(kProgramasFichas, exe))
                    sql = "UPDATE V_TA_TPV SET PEND_ARTICULOS = 1,PEND_PRECIOS = 1 WHERE CODIGO = " + codigo;
                if (!sql.empty()) gDB().EjecutaConsultaSQL(sql);
            });
        }
        return pasos.left() ? false : resultado;
    }

    for (const ClavesRemotas& claves : kServidoresRemotos) {
        std::string servidor, base, usuario, clave;
        pasos.run([&] { servidor = LeeClaveRemota(claves.servidor); });
        pasos.run([&] { base = LeeClaveRemota(claves.base); });
        pasos.run([&] { usuario = LeeClaveRemota(claves.usuario); });
        pasos.run([&] { clave = LeeClaveRemota(claves.clave); });
        if (pasos.left()) return false;
        if (conecta(servidor, base, usuario, clave)) return true;
        // An abort ends the search; only a server that merely did not open lets the loop go on to
        // the alternate.
        if (pasos.left()) return false;
    }
    return false;
}
