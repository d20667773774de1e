#include "startup_sequence/Startup.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

#include "ado/ConnectionString.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "database/DialogoConexion.h"
#include "login/frmAcceso.h"
#include "forms/Host.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascarasConsulta.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/AccessLog.h"
#include "startup/CommandLine.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "startup/Login.h"
#include "startup/ProgressSign.h"
#include "startup/RemoteConnections.h"
#include "startup/Statements.h"
#include "startup/WorkstationSettings.h"
#include "suite/App.h"
#include "suite/Suite.h"

namespace {

// Exit code of a start-up that was cancelled or failed.
constexpr int kSalidaInicioFallido = 1;
constexpr long kLecturaNoConfirmada = 256;  // read uncommitted

void CierraCartel() {
    try {
        gCartel().CartelCerrar();
    } catch (const vb::RuntimeError&) {
    }
}

[[noreturn]] void TerminaPrograma() {
    CierraCartel();
    forms::Host().EndProgram(kSalidaInicioFallido);
    std::abort();  // a host's EndProgram never comes back
}

// The one error trap of start-up: an error closes the progress sign; error 5
// goes on with the next step, any other ends the program at once.
void Paso(const std::function<void()>& paso) {
    vb::ErrorSteps pasos("IniciaAplicacion", [](const vb::RuntimeError& e, const std::string&) {
        CierraCartel();
        if (e.Number() != vb::err::InvalidProcedureCall) forms::Host().EndProgram(kSalidaInicioFallido);
        return vb::kAnswerIgnore;
    });
    pasos.run(paso);
}

// The login check; any error inside it counts as a refused attempt.
bool LoginAceptado() {
    try {
        return ValidaUsuario(gUsuarioLogeado, gClaveUsuario);
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// The administrator mark of the user who actually logged in, read as the
// connection reads it when it opens.
void RecalculaAdministrador() {
    DB_Dll& db = gDB();
    if (!db.ExisteTablaDB("TA_USUARIOS")) return;
    vb::Variant tipo = 8;
    const vb::Variant marca = db.DatosTabla("ta_usuarios", gUsuarioLogeado, "Administrador", "nombre", tipo, "",
                                            true, true);
    db.gEsAdmin = vb::Val(vb::TextOf(marca)) == 1;
}

// The values of this start-up's connection.
struct Conexion {
    std::string Server;
    std::string DbName;
    std::string Usuario;
    std::string Password;
    bool Oracle = false;
};

// Opens gDB on the server and database, then the statistics connection, and
// sets the command timeout and isolation level of the main connection.
void ConectaBases(const Conexion& c, std::string& ConnString, int32_t lCursor) {
    DB_Dll& db = gDB();
    Paso([&] {
        if (db.gCnn.State() != 0) db.gCnn.Close();
    });
    Paso([&] {
        db.gDBName = c.DbName;
        if (c.Oracle) {
            db.gUsuario = c.Usuario;
            db.gUserPassWord = c.Password;
        } else {
            db.gUsuario = UsuarioBaseDeDatos();
            db.gUserPassWord = ClaveBaseDeDatos();
        }
        db.gServidor = ObtieneNombreServidor(c.Server);
    });
    Paso([&] {
        const bool pide = vb::Trim(c.Usuario).empty() || vb::Trim(c.Server).empty();
        db.OpenServerADODB(pide, lCursor, ConnString, true, true);
    });
    if (!db.gOpenFlag) TerminaPrograma();
    Paso([&] { ConectaBaseEstadisticas(); });
    Paso([&] { db.gCnn.SetCommandTimeout(gTimeOut); });
    Paso([&] { db.gCnn.SetIsolationLevel(kLecturaNoConfirmada); });
}

// The lookup instance, the query-mask file and the configuration of the
// connected database.
void PreparaBase(const std::string& carpeta) {
    DB_Dll& db = gDB();
    Paso([&] { suite::gLibreriaAux().InformaCarpeta(carpeta); });
    Paso([&] { db.gCnn.SetDefaultDatabase(db.gDBName); });
    Paso([&] {
        gConsulta().gConnString = db.gConnString;
        gConsulta().gUsarMascarasConsultas = true;
        gConsulta().gRutaMascaraConsultas = carpeta + kArchivoMascaras;
    });
    Paso([&] {
        std::error_code ec;
        if (!std::filesystem::exists(gConsulta().gRutaMascaraConsultas, ec)) CreaMascarasDefault();
    });
    Paso([&] { CargaConfiguracion(carpeta); });
}

void RegistraLoginFallido() {
    std::string complemento = "0";
    RegistraAccionComprobante("", "", complemento, true, false, false, kDescripcionLoginFallido, "", false);
}

enum class ResultadoIntento { Aceptado, OtraBase, Rechazado };

// One showing of the login dialog; a cancel ends the program.
ResultadoIntento IntentoLogin(Conexion& c) {
    DB_Dll& db = gDB();
    bool aceptar = false;
    std::string base, servidor;
    Paso([&] {
        const DatosConexion datos = PideDatosConexion(db.gDBName, db.gServidor);
        aceptar = datos.Aceptar;
        base = datos.Base;
        servidor = datos.Servidor;
    });
    if (!aceptar) TerminaPrograma();
    if (LoginAceptado()) {
        if (vb::EqualsNoCase(base, db.gDBName) && vb::EqualsNoCase(servidor, db.gServidor))
            return ResultadoIntento::Aceptado;
        // The user of the command line stays: without one, the reconnection
        // asks for the connection again.
        c.DbName = base;
        c.Server = servidor;
        return ResultadoIntento::OtraBase;
    }
    Paso([] { forms::Host().MsgBox(kMsgUsuarioOClaveIncorrecta, forms::vbInformation + forms::vbOKOnly, "Atencion"); });
    Paso([] { RegistraLoginFallido(); });
    return ResultadoIntento::Rechazado;
}

}  // namespace

void IniciaAplicacion(bool UsaIniSinParametros, const std::string& Parametros, std::string& ConnString,
                      int32_t lCursor) {
    DB_Dll& db = gDB();
    std::string carpeta;
    std::string texto;

    // The database class asks for connection parameters through the
    // program's login dialog.
    frmAcceso::InstalaComoDialogoConexion();

    Paso([] {
        gCartel().CartelInicio(kTituloCartelInicio, false);
        bool cancelado = false;
        gCartel().CartelMostrar(cancelado, vb::Variant("Iniciando Aplicacion"), vb::Variant(suite::App::EXEName()),
                                vb::Variant("Espere por favor"));
    });
    Paso([&] { carpeta = suite::gUtil().AgregaBarra(suite::App::Path()); });
    Paso([&] { gArchivoAyuda = carpeta + "htmlhelp/ostranaplus.chm"; });
    gColorLetra = 0;
    gColorFondo = 16777215;
    texto = Parametros.empty() ? ProcessCommandLine() : Parametros;
    Paso([&] {
        if (vb::Trim(texto).empty() && UsaIniSinParametros) texto = ParametrosDesdeIni();
    });
    Paso([] { gSeccionIni = ArmaSeccionIni(); });
    Paso([] { gFlatToolbars = LeeFlatToolbars(); });

    Conexion conexion;
    bool conectar = !db.gOpenFlag;
    if (conectar) {
        const ParametrosInicio p = LeeParametrosInicio(texto);
        gParametroAdicional = p.ParametroAdicional;
        gMenu = p.Menu;
        gUsuarioLogeado = p.UsuarioLogeado;
        // The password comes in the string or, from the suite's launcher, in
        // the environment; the variable is not handed on to other programs.
        const char* env = std::getenv(kVariablePassword);
        const std::string claveEntorno = env ? env : "";
        if (env) ::unsetenv(kVariablePassword);
        if (p.HayPassword && !p.Password.empty())
            gClaveUsuario = p.Password;
        else if (!claveEntorno.empty())
            gClaveUsuario = claveEntorno;
        else if (p.HayPassword)
            gClaveUsuario.clear();
        gCaja = p.Caja;
        for (const vb::RuntimeError& e : p.Errores) Paso([&] { throw e; });

        conexion.Server = p.Server;
        conexion.DbName = p.DbName;
        conexion.Usuario = p.Usuario;
        conexion.Password = gClaveUsuario;
        if (!vb::Trim(conexion.Server).empty() && vb::Left(vb::Trim(conexion.Server), 1) == "#") {
            conexion.Oracle = true;
            conexion.Server = vb::Replace(conexion.Server, "#", "", 1, 1);
            // A password from the environment may hold ";": values are
            // quoted where needed, so none can add keys to the string.
            const auto valor = [](const std::string& v) { return ado::ConnectionString::QuoteValue(v); };
            if (ConnString.empty())
                ConnString = "Provider=OraOLEDB.Oracle.1;Data Source=" + valor(conexion.DbName) +
                             ";User Id=" + valor(conexion.Usuario) + ";Password=" + valor(conexion.Password) + ";";
        }
    }

    // One count of login attempts covers the whole start-up, whatever
    // database the dialog moves to.
    int intentos = 0;
    for (;;) {
        if (conectar) ConectaBases(conexion, ConnString, lCursor);
        if (!db.gDBName.empty()) PreparaBase(carpeta);

        if (LoginAceptado()) break;
        Paso([] {
            forms::Host().MsgBox(std::string(kMsgUsuarioIncorrecto) + "\r\n" + kMsgIntenteloNuevamente,
                                 forms::vbCritical + forms::vbOKOnly, "Atencion!");
        });
        ResultadoIntento resultado = ResultadoIntento::Rechazado;
        while (intentos < kIntentosLogin && resultado == ResultadoIntento::Rechazado) {
            ++intentos;
            resultado = IntentoLogin(conexion);
        }
        if (resultado == ResultadoIntento::Aceptado) break;
        if (resultado == ResultadoIntento::OtraBase) {
            conectar = true;
            continue;
        }
        Paso([] {
            forms::Host().MsgBox(std::string(kMsgDemasiadosIntentos) + "\r\n" + kMsgComuniqueseAdministrador,
                                 forms::vbCritical, "Atencion!");
        });
        TerminaPrograma();
    }
    Paso([] { RecalculaAdministrador(); });

    Paso([] { RegistraAccesoFormulario(""); });
    Paso([] { gCartel().CartelCerrar(); });
}

void FinalizaAplicacion() {
    RegistraEgresoAcceso();
    suite::ReleaseSuite();
    ReleaseCartel();
    // The main instance lets its connection go; the statistics, remote and
    // lookup instances end with the process.
    DB_Dll& db = gDB();
    try {
        if (db.gCnn.State() != 0) db.gCnn.Close();
    } catch (const vb::RuntimeError&) {
    }
    db.gOpenFlag = false;
}
