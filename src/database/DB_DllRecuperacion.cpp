// Recovery of a lost connection: the silent attempts, the operator's
// question and the cycles of attempts in the reconnect dialog, and the
// older native-error-11 path of the statement and lookup routines.
//
// While a question or the reconnect dialog is up the program's other windows
// take no input, so no second task can start inside the failing call.

#include <cmath>
#include <string>

#include "database/DB_Dll.h"
#include "database/DB_DllInternal.h"
#include "database/frmReconectar.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "suite/ClsUtilidades.h"

namespace {

// Brings a lost connection back and tells the caller whether to repeat its work, give up or end
// the program. AsegurarConexion and the recordset code pass their error number to
// ManejaPerdidaConexion, which answers 0 for not handled here, 1 for connected again and 2 for
// ending the program; RecuperaEnlace serves the older path with its own counting. Both reconnect
// through ReintentaConectar, which reopens by way of AbreRecuperandoBase. basePendiente_ carries
// the default database of the lost connection from one attempt to the next until it has been
// restored.
bool EsPerdidaDeConexion(long numero) {
    return numero == vb::err::ObjectClosed || numero == vb::err::ConnectionInvalid ||
           numero == vb::err::Unspecified;
}

// Blocks the other windows' input for a scope, when a host is installed.
class BloqueoEntrada {
public:
    // The host is kept so that the destructor releases the same one that was blocked. These scopes
    // nest: ManejaPerdidaConexion still holds one while ReconectarConDialogo takes another.
    BloqueoEntrada() : host_(forms::CurrentHost()) {
        if (host_ != nullptr) host_->BlockInput();
    }
    ~BloqueoEntrada() {
        if (host_ != nullptr) host_->UnblockInput();
    }
    // A copy would release the input twice for a single block.
    BloqueoEntrada(const BloqueoEntrada&) = delete;
    BloqueoEntrada& operator=(const BloqueoEntrada&) = delete;

private:
    forms::UiHost* host_;
};

}  // namespace

// Returns at once when gCnn is open, otherwise opens it with gConnString. After a failure the
// answer of ManejaPerdidaConexion decides; its silent attempts are counted in contadorAsegurar_,
// apart from those of AbrirRecordset.
bool DB_Dll::AsegurarConexion() {
    const std::string rutina = "AsegurarConexion";
    for (;;) {
        try {
            if (gCnn.State() != ado::adStateOpen) AbreRecuperandoBase(gConnString);
            gOpenFlag = gCnn.State() == ado::adStateOpen;
            return gOpenFlag;
        } catch (const vb::RuntimeError& e) {
            const int16_t decision = ManejaPerdidaConexion(e.Number(), contadorAsegurar_, rutina);
            if (decision == 1) {
                gOpenFlag = gCnn.State() == ado::adStateOpen;
                return gOpenFlag;
            }
            if (decision == 2) forms::Host().EndProgram(0);
            // An error that is no loss, or one that arrives while the question is already up, goes
            // to the ordinary error dialog. Only Retry there starts the loop again; any other
            // answer returns false.
            if (decision == 0 &&
                Utilidades().MuestraError(e, suite::ClsUtilidades::kBotonesError, rutina) == forms::vbRetry)
                continue;
            gOpenFlag = false;
            return false;
        }
    }
}

// Opens and then goes back to the database the lost connection was on, since the connection string
// may name another one. With nothing pending it is a plain open.
void DB_Dll::AbreRecuperandoBase(const std::string& cadena) {
    gCnn.Open(cadena, "", "", -1);
    if (basePendiente_.empty()) return;
    try {
        if (!vb::EqualsNoCase(gCnn.DefaultDatabase(), basePendiente_)) gCnn.SetDefaultDatabase(basePendiente_);
    } catch (const vb::RuntimeError&) {
        // Statements must not run on another database than the instance's.
        vb::PassOver([&] { gCnn.Close(); });
        // basePendiente_ is still set here, so the next attempt tries to restore the database
        // again.
        throw;
    }
    basePendiente_.clear();
}

// Makes one attempt, without any message, and reports failure as false. The timeout and isolation
// level are read before the close and put back after the open.
bool DB_Dll::ReintentaConectar() {
    gOpenFlag = false;
    std::string cadena = gConnString;
    // What the instance had set on its connection comes back with it.
    const long espera = gCnn.CommandTimeout();
    const long aislamiento = gCnn.IsolationLevel();
    // This has to come before the close. When the connection is already closed, the name saved by
    // an earlier attempt is kept.
    vb::PassOver([&] {
        if (gCnn.State() != ado::adStateClosed) basePendiente_ = gCnn.DefaultDatabase();
    });
    vb::PassOver([&] {
        if (gCnn.State() != ado::adStateClosed) gCnn.Close();
    });
    try {
        if (cadena.empty()) cadena = gCnn.ConnectionString();
        if (cadena.empty()) return false;
        // The timeout is added to the local copy only; gConnString stays as it was, so repeated
        // attempts do not pile up keys.
        if (!dbdll::Contiene(cadena, "Connect Timeout=")) cadena += ";Connect Timeout=5";
        gCnn.SetConnectionTimeout(5);
        AbreRecuperandoBase(cadena);
        gCnn.SetCommandTimeout(espera);
        gCnn.SetIsolationLevel(aislamiento);
        gOpenFlag = gCnn.State() == ado::adStateOpen;
        return gOpenFlag;
    } catch (const vb::RuntimeError&) {
        gOpenFlag = false;
        return false;
    }
}

// Contador belongs to the caller and allows a silent attempt while it is below 2; a success resets
// it. If that attempt fails, the same call goes on to the question. With Contador at 2 the
// question comes at once.
int16_t DB_Dll::ManejaPerdidaConexion(long Numero, int16_t& Contador, const std::string& Rutina) {
    if (!EsPerdidaDeConexion(Numero)) return 0;
    if (Contador < 2) {
        ++Contador;
        if (ReintentaConectar()) {
            Contador = 0;
            return 1;
        }
    }
    // A loss reported while the message box is up must not open a second one; the caller gets 0
    // and handles the error itself.
    if (preguntaAbierta_) return 0;

    BloqueoEntrada bloqueo;
    const std::string crlf = dbdll::kCrLf;
    const std::string texto = "SE PERDIÓ LA CONEXION CON EL SERVIDOR. (" + gDB().gServidor + ") " + crlf + crlf +
                              "¿Querés que intentemos reconectar (Sí) " + crlf + "o cerrar la aplicación (No)?";
    preguntaAbierta_ = true;
    int respuesta = forms::vbNo;
    try {
        respuesta = forms::Host().MsgBox(texto, forms::vbYesNo + forms::vbCritical, "Conexión a la base de datos");
    } catch (...) {
        // Left set, the flag would keep every later loss from reaching the question.
        preguntaAbierta_ = false;
        throw;
    }
    preguntaAbierta_ = false;
    if (respuesta != forms::vbYes) return 2;
    if (ReconectarConDialogo(10, Rutina)) {
        Contador = 0;
        return 1;
    }
    return 2;
}

// Runs cycles of attempts until one connects or the operator cancels; a cycle that ends without
// success is followed by another. Zero or negative Intentos counts as 10.
bool DB_Dll::ReconectarConDialogo(int16_t Intentos, const std::string& Rutina) {
    BloqueoEntrada bloqueo;
    frmReconectar dialogo;
    bool reconecto = false;
    int intentos = Intentos > 0 ? Intentos : 10;
    auto eventos = [] {
        vb::PassOver([] {
            if (dbdll::HayHost()) forms::DoEvents();
        });
    };
    for (;;) {
        dialogo.Cancelar = false;
        dialogo.Reintentar = false;
        vb::PassOver([&] { dialogo.lblMensaje.SetCaption(frmReconectar::kMensaje + std::string(dbdll::kCrLf) + Rutina); });
        vb::PassOver([&] { dialogo.prgIntentos.SetValue(0); });
        vb::PassOver([&] { dialogo.Refresh(); });
        vb::PassOver([&] { dialogo.Show(forms::vbModeless); });
        vb::PassOver([&] { dialogo.Refresh(); });
        eventos();
        for (int i = 1; i <= intentos; ++i) {
            if (dialogo.Cancelar || dialogo.Reintentar) break;
            // A whole number, halves to even as the runtime stores a number
            // into a whole-number property.
            vb::PassOver([&] { dialogo.prgIntentos.SetValue(std::nearbyint(i * 100.0 / intentos)); });
            // The button is usable only during the last attempt of a cycle.
            vb::PassOver([&] { dialogo.CmdReintentar.SetEnabled(i == intentos); });
            // Lets the dialog receive its clicks; Cancelar and Reintentar are then seen at the
            // start of the next turn.
            eventos();
            if (ReintentaConectar()) {
                reconecto = true;
                break;
            }
            vb::PassOver([] {
                if (dbdll::HayHost()) forms::Host().Sleep(500);
            });
            eventos();
        }
        // Tested first, but a cancel that arrives together with a successful attempt still returns
        // true, through reconecto.
        if (dialogo.Cancelar) {
            vb::PassOver([&] { dialogo.Unload(); });
            return reconecto;
        }
        if (gOpenFlag) {
            vb::PassOver([&] { dialogo.Unload(); });
            return true;
        }
        intentos = 10;
        vb::PassOver([&] { dialogo.prgIntentos.SetValue(0); });
    }
}

// The caller keeps reconexiones across its repeats, so a link that returns and drops again cannot
// repeat a statement without end.
DB_Dll::LossOutcome DB_Dll::RecuperaEnlace(LossHandling handling, int16_t& reconexiones) {
    // A reconnection that works counts; the third one in a call gives up.
    auto cuenta = [&] { return ++reconexiones < 3 ? LossOutcome::Repeat : LossOutcome::GiveUp; };
    if (ReintentaConectar()) return cuenta();
    BloqueoEntrada bloqueo;
    for (;;) {
        if (ReintentaConectar()) return handling == LossHandling::Lookup ? cuenta() : LossOutcome::Repeat;
        // Outside a lookup, failures count too: starting from 0, the first two in this loop go
        // straight to another attempt and the third asks the operator. A lookup asks after each
        // failure. A Yes leads to one more attempt.
        if (handling != LossHandling::Lookup && ++reconexiones < 3) continue;
        const int respuesta = forms::Host().MsgBox(dbdll::TextoPerdidaEnlace(), forms::vbYesNo + forms::vbCritical,
                                                   dbdll::kTituloPerdidaEnlace);
        if (respuesta != forms::vbYes) forms::Host().EndProgram(0);
    }
}
