// Opening the connection: OpenServerADODB with its parameter dialog, and
// OpenLocalADODB for Jet database files.

#include <optional>
#include <string>

#include "ado/ConnectionString.h"
#include "ado/Types.h"
#include "database/DB_Dll.h"
#include "database/DB_DllInternal.h"
#include "database/Session.h"
#include "database/DialogoConexion.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "suite/App.h"
#include "suite/ClsDialogoArchivo.h"

using dbdll::Contiene;

namespace {

// Builds connection strings and opens gCnn for two kinds of database: a server, through
// OpenServerADODB, and a Jet file, through OpenLocalADODB. Both work from gServidor, gDBName,
// gUsuario and gUserPassWord, can let the operator correct them after a failure, and leave the
// string they used in gConnString, from which later reconnections start. A "#" in gServidor marks
// an Oracle server: PideParametros sets the mark and CadenaConexion reads it. PideParametros
// changes only the settings, so its caller has to build the string again before opening.
constexpr const char* kProveedorOracle = "OraOLEDB.Oracle.1";

// States of the first provider error on which OpenLocalADODB asks for another database file and
// tries again. They are compared as text because SQLState gives a string.
bool EsEstadoArchivo(const std::string& estado) {
    return estado == "3024" || estado == "3051" || estado == "3044";
}

}  // namespace

// With "#" anywhere in gServidor the Oracle form is built: gDBName becomes the Data Source and the
// server name is not written. For example, "#srv1" and "VENTAS" give
// "Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;" and then the login. The timeout and gExtended
// belong to the other form only.
std::string DB_Dll::CadenaConexion() const {
    // A value holding ";" or "=" is written quoted, so that a typed name or
    // password can neither break the string nor add keys to it.
    const auto valor = [](const std::string& texto) { return ado::ConnectionString::QuoteValue(texto); };
    if (Contiene(gServidor, "#")) {
        return "Provider=OraOLEDB.Oracle.1;Data Source=" + valor(gDBName) + ";User Id=" + valor(gUsuario) +
               ";Password=" + valor(gUserPassWord) + ";";
    }
    std::string cadena = "PROVIDER=" + pSQLOLEDB() + ";" + "Server=" + valor(gServidor) + ";" + "Database =" +
                         valor(gDBName) + ";" + "UId=" + valor(gUsuario) + ";" + "Pwd=" + valor(gUserPassWord) + ";";
    if (!Contiene(cadena, "Connect Timeout=")) cadena += "Connect Timeout=5;";
    // gExtended goes in last and unquoted, since it holds whole keys and not a value; it has to
    // bring its own separators.
    return cadena + gExtended;
}

// Offers the current base and server in the dialog and takes over the answer. After a cancel only
// gOpenFlag changes, to false, and the settings stay as they were. An accepted dialog sets the
// flag to true again, also after a failed attempt.
bool DB_Dll::PideParametros() {
    const DatosConexion datos = PideDatosConexion(gDBName, gServidor);
    gOpenFlag = datos.Aceptar;
    if (datos.Aceptar) {
        gDBName = datos.Base;
        gServidor = datos.Servidor;
        // The dialog carries the application user; the database login is the
        // installation's.
        gUsuario = UsuarioBaseDeDatos();
        gUserPassWord = ClaveBaseDeDatos();
        // The "#" carries the choice of platform to CadenaConexion, which does not look at
        // gProveedor. "srv1" becomes "#srv1"; a name that already has the mark is left alone, so
        // passing through the dialog twice does not double it.
        if (datos.Plataforma != 0) {
            gProveedor = kProveedorOracle;
            if (!Contiene(gServidor, "#")) gServidor = "#" + gServidor;
        } else {
            gProveedor = gDB().pSQLOLEDB();
        }
    }
    return gOpenFlag;
}

// Runs the opening as steps: after a failure falla is asked, and its answer either repeats the
// failed step or leaves the call. The outcome is in gOpenFlag, which starts as true and is set to
// false wherever the opening is given up.
void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const std::string& ConnString, bool ValidaAdmin,
                             bool MuestraError) {
    gOpenFlag = true;
    // Allows one close-and-retry per call. A second ObjectOpen error is handled as a plain
    // failure, so the retry cannot go round forever.
    bool cerradoPor3705 = false;
    if (gProveedor.empty()) gProveedor = "SQLOLEDB";
    gConnString = vb::Trim(ConnString).empty() ? CadenaConexion() : ConnString;

    const std::string crlf = dbdll::kCrLf;
    const std::string cr = dbdll::kCr;
    auto falla = [&](const vb::RuntimeError& e, const std::string&) -> int {
        auto reabre = [&] {
            cerradoPor3705 = true;
            vb::PassOver([&] { gCnn.Close(); });
            return vb::kAnswerRetry;
        };
        // Silent mode: apart from the one reopening, a failure shows only in gOpenFlag.
        if (!MuestraError) {
            if (e.Number() == vb::err::ObjectOpen && !cerradoPor3705) return reabre();
            gOpenFlag = false;
            return vb::kAnswerAbort;
        }
        if (gCnn.Errors().Count() > 0) {
            const ado::Error& primero = gCnn.Errors()[0];
            // A journal a killed run left that this account cannot undo: no
            // other parameters or retry open the database until its owner
            // or an administrator clears it, as the text says.
            if (primero.NativeError() == ado::native::LogUnavailable) {
                forms::Host().MsgBox(primero.Description(), forms::vbOKOnly + forms::vbCritical,
                                     " Error de Conexion a Base de Datos");
                gOpenFlag = false;
                return vb::kAnswerAbort;
            }
            // The instance being opened is named, whatever instance it is.
            const std::string texto =
                " Estado de Sql: " + primero.SQLState() + cr + "Numero de Error: " + std::to_string(primero.Number()) +
                cr + "Descripcion: " + primero.Description() + cr +
                "Codigo Nativo: " + std::to_string(primero.NativeError()) + cr + crlf +
                "Nombre de Proceso: " + suite::App::EXEName() + cr + crlf + crlf +
                "1. Verifique el Usuario, contraseña y base de datos" + crlf +
                "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, "
                "por ejemplo : " +
                gServidor + "\\OSTRANA" + crlf + "3. Verifique si el inicio de sesion para el usuario " + gUsuario +
                " existe" + crlf + crlf + crlf + " - Desea Intentarlo Nuevamente??? ";
            const int respuesta = forms::Host().MsgBox(texto, forms::vbYesNo + forms::vbCritical,
                                                       " Error de Conexion a Base de Datos");
            if (respuesta != forms::vbYes) {
                gOpenFlag = false;
                return vb::kAnswerAbort;
            }
            // falla reads the first entry of this list, so it is emptied before the retry; an
            // entry left here could be reported as the next failure.
            gCnn.Errors().Clear();
            // The login dialog may be on screen (its "Registrar" opens
            // connections); it gives way to the parameter dialog.
            OcultaDialogoConexion();
            // On a cancel PideParametros has already set gOpenFlag to false. Otherwise the string
            // is rebuilt, because the repeated step reads gConnString again.
            if (!PideParametros()) return vb::kAnswerAbort;
            gConnString = CadenaConexion();
            return vb::kAnswerRetry;
        }
        if (e.Number() == vb::err::ObjectOpen && !cerradoPor3705) return reabre();
        forms::Host().MsgBox(e.Description(), forms::vbOKOnly, suite::App::Title());
        gOpenFlag = false;
        return vb::kAnswerAbort;
    };

    // The failure handling reads the provider's errors of this call only.
    gCnn.Errors().Clear();
    vb::ErrorSteps pasos("OpenServerADODB", falla);
    if (PideParametrosSQL) {
        bool aceptado = false;
        pasos.run([&] { aceptado = PideParametros(); });
        if (!aceptado || pasos.left()) return;
        // The string made at the top dates from before the dialog. The accepted values replace it,
        // even when the caller passed ConnString.
        gConnString = CadenaConexion();
    }
    pasos.run([&] { gCnn.SetConnectionTimeout(3); });
    pasos.run([&] { gCnn.SetCursorLocation(lCursor); });
    pasos.run([&] {
        gCnn.Open(gConnString, "", "", -1);
        // A connection opened anew has no default database of a lost one to get back.
        basePendiente_.clear();
    });
    if (pasos.left()) return;

    if (!ValidaAdmin) {
        gEsAdmin = true;
        return;
    }
    // The connection is open by now and only gEsAdmin is left to settle. Without a database name,
    // or without the table TA_USUARIOS, it keeps the value it had.
    if (vb::Trim(gDBName).empty()) return;
    bool hayUsuarios = false;
    pasos.run([&] { gCnn.SetDefaultDatabase(gDBName); });
    pasos.run([&] { hayUsuarios = gDB().ExisteTablaDB("TA_USUARIOS"); });
    if (!hayUsuarios || pasos.left()) return;
    if (!MuestraError) {
        gEsAdmin = true;
        return;
    }
    pasos.run([&] {
        vb::Variant tipo = 8;
        const vb::Variant marca =
            DatosTabla("ta_usuarios", gUsuarioLogeado, "Administrador", "nombre", tipo, "", true, false);
        // The mark is read as text and then as a number: "1" makes the user an administrator,
        // while "0" or an empty text gives 0 and does not.
        gEsAdmin = vb::Val(vb::TextOf(marca)) == 1;
    });
}

// Tries until the open works, the operator cancels, or an error comes that is answered neither by
// another file nor by a password. gOpenFlag is not touched; success shows in the state of gCnn and
// in gConnString.
void DB_Dll::OpenLocalADODB(const std::string& ConnString, const std::string& CadenaID,
                            const std::string& CadenaPWD) {
    // Asks for the database file; false when the operator cancelled.
    auto pideArchivo = [&] {
        CmdDlg().TituloDialogo = "Buscar Base de Datos";
        CmdDlg().FiltroArchivos = "Base de Datos de Microsoft Access |*.MDB";
        CmdDlg().MuestraAbrir();
        if (CmdDlg().DialogoCancelado) return false;
        // Written only after a choice, so a cancel keeps the former path.
        gDBName = CmdDlg().NombreArchivo;
        return true;
    };
    // Reads the settings at the moment of the call, so calling it again after pideArchivo gives
    // the string for the new file. The caller supplies the key names for user and password.
    auto cadenaJet = [&] {
        using ado::ConnectionString;
        return "PROVIDER=" + gProveedor + ";" + "Data Source =" + ConnectionString::QuoteValue(gDBName) + ";" +
               CadenaID + "=" + ConnectionString::QuoteValue(gUsuario) + ";" + CadenaPWD + "=" +
               ConnectionString::QuoteValue(gUserPassWord) + ";" + gExtended;
    };

    if (vb::Trim(gDBName).empty() && !pideArchivo()) return;
    std::string texto = ConnString.empty() ? cadenaJet() : ConnString;
    bool claveGuardadaProbada = false;
    gCnn.Errors().Clear();
    for (;;) {
        try {
            gCnn.Open(texto, "", "", -1);
            // Stored only once the open has worked, so it includes any password key added on the
            // way and ReintentaConectar can use it without asking.
            gConnString = texto;
            basePendiente_.clear();
            return;
        } catch (const vb::RuntimeError& e) {
            // Without a provider error the state stays empty, which matches none of the cases
            // below and ends in the message box.
            const std::string estado = gCnn.Errors().Count() > 0 ? gCnn.Errors()[0].SQLState() : std::string();
            if (EsEstadoArchivo(estado)) {
                if (!pideArchivo()) return;
                // The rebuilt string also drops the password keys added for the previous file.
                if (ConnString.empty()) texto = cadenaJet();
                continue;
            }
            if (estado == "3031") {
                // The stored password is tried once; after that the operator is asked.
                bool ignora = false;
                // If the setting cannot be converted, ignora stays false and the operator is
                // asked.
                vb::PassOver([&] { ignora = gIgnoraPassWord.toBool(); });
                if (ignora && !claveGuardadaProbada) {
                    claveGuardadaProbada = true;
                    texto += "Jet OLEDB:Database Password=" + ado::ConnectionString::QuoteValue(gUserPassWord) + ";";
                    continue;
                }
                const std::optional<std::string> clave =
                    forms::Host().InputBox("ingrese el password:", "Password Access", "");
                // No value means the operator cancelled; an empty password that was entered is
                // still tried.
                if (!clave) return;
                texto += " Jet OLEDB:Database Password=" + ado::ConnectionString::QuoteValue(*clave) + ";";
                continue;
            }
            forms::Host().MsgBox(std::to_string(e.Number()) + "  " + e.Description(), forms::vbCritical,
                                 suite::App::Title());
            return;
        }
    }
}
