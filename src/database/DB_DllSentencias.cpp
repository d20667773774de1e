// Queries and statements: AbrirRecordset, CierraRecordset,
// EjecutaConsultaSQL and its remote variant, and the Oracle wrappers.

#include <string>

#include "database/DB_Dll.h"
#include "database/DB_DllInternal.h"
#include "database/OracleTranslation.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "suite/App.h"
#include "suite/ClsUtilidades.h"

using dbdll::Contiene;

namespace {

// Prepares SQL text and runs it, either into a caller's recordset or as a statement with a count
// of rows. The public forms with and without bound values meet in AbrirRecordsetCore and
// EjecutaConsultaCore, where a null Valores means none. Both rewrite the caller's text in place
// for the synonyms or the "@Admin_" prefix, and translate it when gCnn is Oracle. They differ in
// failure: opening a recordset goes through ManejaPerdidaConexion and the error dialog, while a
// statement leaves its error in gCnn.Errors() for the caller to look at.
bool EsErrorEsperadoRemoto(long numero) {
    return numero == vb::err::Unspecified || numero == vb::err::SyntaxError || numero == vb::err::MissingObject ||
           numero == vb::err::IntegrityViolation;
}

}  // namespace

void DB_Dll::AbrirRecordset(std::string& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva,
                            long CursorType, long LockType, long Options, bool ConvOracle) {
    AbrirRecordsetCore(SentenciaSQL, nullptr, LRCS, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordsetParam(std::string& SentenciaSQL, const ValoresSQL& Valores, ado::Recordset& LRCS,
                                 ado::Connection* Conexionactiva, long CursorType, long LockType, long Options,
                                 bool ConvOracle) {
    AbrirRecordsetCore(SentenciaSQL, &Valores, LRCS, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

// Each step below shares one handler, so a retry repeats the step that failed and not the ones
// before it. A loss is counted in contadorAbrir_; errors that ManejaPerdidaConexion does not take
// are answered by the operator in the error dialog.
void DB_Dll::AbrirRecordsetCore(std::string& SentenciaSQL, const ValoresSQL* Valores, ado::Recordset& LRCS,
                                ado::Connection* Conexionactiva, long CursorType, long LockType, long Options,
                                bool ConvOracle) {
    const std::string rutina = "AbrirRecordset";
    vb::ErrorSteps pasos(rutina, [&](const vb::RuntimeError& e, const std::string&) -> int {
        const int16_t decision = ManejaPerdidaConexion(e.Number(), contadorAbrir_, rutina);
        if (decision == 1) return vb::kAnswerRetry;
        if (decision == 2) forms::Host().EndProgram(0);
        if (decision != 0) return vb::kAnswerAbort;
        return Utilidades().MuestraError(e, suite::ClsUtilidades::kBotonesError, rutina);
    });

    std::string texto;
    // A recordset that is still open cannot be opened again, so whatever the caller left in it is
    // closed first.
    pasos.run([&] { CierraRecordset(LRCS); });
    pasos.run([&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); });
    // This checks gCnn even when the caller passes its own Conexionactiva, since the dialect test
    // of the next step reads gCnn. Raising the error sends the failure through the same handler as
    // the other steps.
    pasos.run([&] {
        if (!AsegurarConexion()) vb::Raise(dbdll::kSinConexion, dbdll::kTextoSinConexion);
    });
    pasos.run([&] {
        // The translation goes to texto only; the caller's SentenciaSQL keeps the synonyms but not
        // the Oracle wording.
        texto = ado::IsOracle(gCnn) && ConvOracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
    });
    pasos.run([&] {
        ado::Connection& conexion = Conexionactiva != nullptr ? *Conexionactiva : gCnn;
        if (Valores != nullptr)
            LRCS.Open(texto, conexion, *Valores, CursorType, LockType, Options);
        else
            LRCS.Open(texto, conexion, CursorType, LockType, Options);
    });
    pasos.run([&] {
        if (dbdll::HayHost()) forms::DoEvents();
    });
}

// Can be called on a recordset that is already closed, which is then left alone.
void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp) {
    vb::ErrorSteps pasos("CierraRecordset", [&](const vb::RuntimeError& e, const std::string& rutina) -> int {
        if (e.Number() == vb::err::OperationNotAllowed) {
            // A pending edit blocks the close: drop it and close.
            vb::PassOver([&] { LrcsTemp.CancelUpdate(); });
            vb::PassOver([&] {
                if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
            });
            // The close has been dealt with above, so the failed step is left and not repeated.
            return vb::kAnswerAbort;
        }
        // Other errors are shown and logged, and the operator's answer decides what happens to the
        // step.
        return TratamientoErrores(e, suite::ClsUtilidades::kBotonesError, rutina);
    });
    pasos.run([&] {
        if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
    });
}

void DB_Dll::EjecutaConsultaSQL(std::string& SentenciaSQL, long* RecordsAffected, ado::RecordsetPtr* LRCS) {
    EjecutaConsultaCore(SentenciaSQL, nullptr, RecordsAffected, LRCS);
}

void DB_Dll::EjecutaConsultaSQLParam(std::string& SentenciaSQL, const ValoresSQL& Valores, long* RecordsAffected,
                                     ado::RecordsetPtr* LRCS) {
    EjecutaConsultaCore(SentenciaSQL, &Valores, RecordsAffected, LRCS);
}

// Runs the statement and repeats it only after a broken link has been restored. Errors do not
// reach the caller as exceptions: the method returns normally, so a caller that needs to know has
// to look at gCnn.Errors(). RecordsAffected and LRCS may be null.
void DB_Dll::EjecutaConsultaCore(std::string& SentenciaSQL, const ValoresSQL* Valores, long* RecordsAffected,
                                 ado::RecordsetPtr* LRCS) {
    // Ordinary statements only lose the prefix; a script that drops and
    // re-creates objects, holds no DELETE and names no table with the
    // prefix gets the synonyms too.
    if (Contiene(SentenciaSQL, "CREATE") && Contiene(SentenciaSQL, "DROP") && !Contiene(SentenciaSQL, "DELETE") &&
        !Contiene(SentenciaSQL, "@ADMIN_"))
        SentenciaSQL = SS_TSinonimos(SentenciaSQL);
    else
        SentenciaSQL = dbdll::QuitaPrefijoAdmin(SentenciaSQL);

    // Kept outside the loop so that RecuperaEnlace counts over all repeats of this statement.
    int16_t reconexiones = 0;
    for (;;) {
        try {
            if (ado::IsOracle(gCnn)) {
                if (Valores != nullptr) {
                    // One bound statement: translated and run as it is.
                    long cuenta = 0;
                    gCnn.Execute(ORACLE_Dicc(SentenciaSQL), *Valores, &cuenta, -1);
                    // On Oracle the count is added to what the caller holds, while the other
                    // branch overwrites it: with 5 in the variable and 3 rows changed, this gives
                    // 8 and that one 3. A caller that wants only this statement's rows starts from
                    // zero. Negative counts are not added.
                    if (RecordsAffected != nullptr && cuenta > 0) *RecordsAffected += cuenta;
                } else {
                    long sinCuenta = 0;
                    // The batch needs a variable to count in, so a local one stands in when the
                    // caller passed none.
                    EjecutaLoteOracle(SentenciaSQL, RecordsAffected != nullptr ? *RecordsAffected : sinCuenta);
                }
                return;
            }
            long filas = 0;
            ado::RecordsetPtr resultado = Valores != nullptr ? gCnn.Execute(SentenciaSQL, *Valores, &filas, -1)
                                                             : gCnn.Execute(SentenciaSQL, &filas, -1);
            if (RecordsAffected != nullptr) *RecordsAffected = filas;
            // The result is handed over only if the caller's pointer already holds a recordset; an
            // empty pointer stays empty and the rows are dropped.
            if (LRCS != nullptr && *LRCS) *LRCS = resultado;
            return;
        } catch (const vb::RuntimeError&) {
            // A refused statement leaves its errors on this connection for the
            // caller; transaction statements are never repeated.
            const ado::Errors& errores = gCnn.Errors();
            // The list must be known to hold an entry before errores[0] is read below. The word is
            // looked for anywhere in the text and in any case, so "BEGIN TRANSACTION" and "commit
            // trans" both end here. A broken link also ends the server's transaction, so repeating
            // such a statement would not continue it.
            if (errores.Count() == 0 || Contiene(SentenciaSQL, "TRANS")) return;
            if (errores[0].NativeError() != ado::native::NetworkError) return;
            if (RecuperaEnlace(LossHandling::Statement, reconexiones) != LossOutcome::Repeat) return;
        }
    }
}

// Makes a single attempt: unlike EjecutaConsultaCore it does not repeat a statement after a
// failure. Outside Oracle it makes sure of the connection beforehand, and it tells the operator
// when there is none.
void DB_Dll::EjecutaConsultaRSQL(std::string& SentenciaSQL, long* RecordsAffected, ado::RecordsetPtr* LRCS) {
    SentenciaSQL = dbdll::QuitaPrefijoAdmin(SentenciaSQL);
    try {
        if (ado::IsOracle(gCnn)) {
            long sinCuenta = 0;
            EjecutaLoteOracle(SentenciaSQL, RecordsAffected != nullptr ? *RecordsAffected : sinCuenta);
            return;
        }
        if (!AsegurarConexion()) {
            forms::Host().MsgBox("No hay conexión con el servidor. Intentá de nuevo en unos segundos.",
                                 forms::vbExclamation, suite::App::Title());
            return;
        }
        long filas = 0;
        ado::RecordsetPtr resultado = gCnn.Execute(SentenciaSQL, &filas, -1);
        if (RecordsAffected != nullptr) *RecordsAffected = filas;
        if (LRCS != nullptr && *LRCS) *LRCS = resultado;
    } catch (const vb::RuntimeError& e) {
        // Refusals the callers expect (a value too long, a missing table,
        // syntax, integrity) stay in the error list; anything else is shown.
        const ado::Errors& errores = gCnn.Errors();
        if (errores.Count() > 0 && !Contiene(SentenciaSQL, "TRANS") &&
            errores[0].NativeError() == ado::native::Truncation)
            return;
        // Text containing "TRANS" shows no message, whatever the error.
        if (!EsErrorEsperadoRemoto(e.Number()) && !Contiene(SentenciaSQL, "TRANS"))
            forms::Host().MsgBox(e.Description(), forms::vbCritical, "Aviso al operador!!!");
    }
}

// Empties the whole text, not just the matching part: "SET NOCOUNT ON INSERT ..." becomes "". The
// caller's string is changed as well as returned, and text without either phrase comes back as it
// was.
std::string DB_Dll::BorraSentenciasNoCount(std::string& texto) {
    if (Contiene(texto, "SET NOCOUNT") || Contiene(texto, "IF NOT EXIST")) texto.clear();
    return texto;
}

// The dialect comes from gCnn only while it is open on the very string in gConnString. If it is
// closed, or was opened with another string, gConnString decides. Text for any other database is
// returned unchanged.
std::string DB_Dll::ORACLE_Dicc(const std::string& Valor) {
    // The open connection knows its dialect; the map is read only otherwise.
    const bool esOracle = gCnn.State() == ado::adStateOpen && gCnn.ConnectionString() == gConnString
                            ? ado::IsOracle(gCnn)
                            : oracle::EsConexionOracle(gConnString);
    if (!esOracle) return Valor;
    return oracle::Traduce(Valor);
}

// Runs the batch on this instance's connection. Both arguments are passed on by reference, so what
// the batch code writes to them reaches the caller.
void DB_Dll::EjecutaLoteOracle(std::string& lote, long& RecordsAffected) {
    oracle::EjecutaLote(lote, RecordsAffected, gCnn);
}
