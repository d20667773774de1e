#pragma once
// The database class of the suite. One instance wraps one connection
// (`gCnn`) to the suite's database with the parameters it was opened with,
// and offers every database service the program uses: opening the
// connection, queries and statements, value literals, the synonym tables of
// restricted users, the Oracle translation, single-row lookups, the error
// dialog with its log "TVERR.LOG" and the recovery of a lost connection.
//
// Conventions every caller relies on:
// - Statements are written in SQL Server's dialect. A table written
//   "@Admin_" + name names the table itself; for a user who is not an
//   administrator (gEsAdmin False) queries read the protected tables through
//   their "SS_" synonyms. The rewritten text is left in the caller's variable
//   (hence the non-const references).
// - AbrirRecordset, CierraRecordset, EjecutaConsultaSQL and the key lookups
//   never raise: failures are reported to the operator (or, for
//   EjecutaConsultaSQL, left in gCnn.Errors()) and a lost connection is
//   restored inside the failing call. BuscaUltimoCodigo, BuscaMaximo and
//   BuscaMinimo raise to their caller.
// - When the operator chooses to close the program in a recovery prompt the
//   program ends at once through forms::Host().EndProgram.
// - Values enter statements through SQLValue, or bound to "?" placeholders
//   through the ...Param forms.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "runtime/Errors.h"
#include "runtime/Variant.h"

namespace suite {
class ClsDialogoArchivo;
class ClsUtilidades;
}  // namespace suite

// Values bound, in order, to the "?" placeholders of a statement.
using ValoresSQL = std::vector<vb::Variant>;

class DB_Dll {
public:
    DB_Dll();
    ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // ---- Members ---------------------------------------------------------

    // Open-file dialog of OpenLocalADODB, created on first use.
    suite::ClsDialogoArchivo& CmdDlg();
    // The instance counts as connected.
    bool gOpenFlag = false;
    // True: a Jet database that refuses the password is opened once more
    // with gUserPassWord before the operator is asked.
    vb::Variant gIgnoraPassWord;
    // The instance's one connection.
    ado::Connection gCnn;
    ado::RecordsetPtr glrcs;
    vb::Variant gCursorLocation;
    // OLE DB provider; "SQLOLEDB" when empty at the start of OpenServerADODB.
    std::string gProveedor;
    std::string gDsn;
    // Server name; a "#" anywhere in it marks an Oracle server.
    std::string gServidor;
    // Database (Oracle: the data source; Jet: the database file).
    std::string gDBName;
    // Database login and password.
    std::string gUsuario;
    // The logged-in application user is an administrator; False makes the
    // synonym rewrite apply.
    bool gEsAdmin = false;
    std::string gUserPassWord;
    // The connection string last built or given and opened; the recovery
    // reopens with it.
    std::string gConnString;
    // Appended to the built SQL Server and Jet strings.
    std::string gExtended;
    // Full path of the error log; empty: "TVERR.LOG" in the program folder.
    std::string gLogErr;
    bool ParametrosSQL = false;
    int16_t gTVTimeOut = 0;

    // ---- Table lookups ---------------------------------------------------
    // Tipo / Tipodato are ADO type codes compared as numbers ("8" is 8):
    // 8 text (quoted literal), 7 date, 3/4/5 number (the leading number of
    // the text), any other: the caller's own literal.

    // Greatest value of QueCampo. On V_MA_ARTICULOS a greatest value that
    // begins with "0" runs the query again excluding codes that begin with
    // "0"; that condition is then left in the caller's Condicion. Tipo 7
    // returns the value as it is, any other the leading number as a double.
    // Empty when the query gives no row. Raises to the caller.
    vb::Variant BuscaMaximo(const std::string& QueTabla, const std::string& QueCampo, const vb::Variant& Tipo = {});
    vb::Variant BuscaMaximo(const std::string& QueTabla, const std::string& QueCampo, const vb::Variant& Tipo,
                            std::string& Condicion);
    // Smallest value of QueCampo as a double (0 for Null); a condition that
    // is not blank restricts the rows. Raises to the caller.
    vb::Variant BuscaMinimo(const std::string& QueTabla, const std::string& QueCampo, const vb::Variant& Tipo = {},
                            const std::optional<std::string>& Condicion = std::nullopt);

    // ---- Connections -----------------------------------------------------

    // Opens gCnn; the outcome is read from gOpenFlag and gEsAdmin.
    // PideParametrosSQL shows the login dialog first; lCursor is the cursor
    // location; a non-blank ConnString is opened instead of a built string;
    // ValidaAdmin reads the user's administrator mark into gEsAdmin;
    // MuestraError chooses the interactive or the silent failure handling.
    void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = 3, const std::string& ConnString = "",
                         bool ValidaAdmin = true, bool MuestraError = true);
    // Opens a Jet (Access) database file, asking for it when gDBName is blank.
    void OpenLocalADODB(const std::string& ConnString = "", const std::string& CadenaID = "User Id",
                        const std::string& CadenaPWD = "Password");

    // True when Tabla has a row whose Campo equals ValorBuscado, compared as
    // text without trimming; a non-empty Condicion selects the rows instead.
    // Runs on the connection of gDB whatever instance it is called on, with
    // no rewrite. A passed LRCS stays open on the first row; with
    // SoloLectura False it keeps its own cursor and lock types.
    bool ExisteEnTablaST(const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo = "Codigo",
                         ado::Recordset* LRCS = nullptr, const vb::Variant& Tipodato = 8,
                         const std::string& Condicion = "", bool SoloLectura = false);
    // True when Tabla has a row whose trimmed Campo equals the trimmed
    // ValorBuscado; a non-empty Condicion replaces the key test (" WHERE "
    // is put before it unless it holds one). A passed LRCS stays open on the
    // row for the caller.
    bool ExisteEnTabla(const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo = "Codigo",
                       ado::Recordset* LRCS = nullptr, const vb::Variant& Tipodato = 8,
                       const std::string& Condicion = "", bool SoloLectura = true);
    // ExisteEnTabla reading into LRCS only Columnas, columns Tabla has,
    // listed as a SELECT lists them.
    bool ExisteEnTablaColumnas(const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo,
                               ado::Recordset* LRCS, const vb::Variant& Tipodato, const std::string& Condicion,
                               bool SoloLectura, const std::string& Columnas);
    // Column CampoDevuelto of the first row whose Campo equals ValorBuscado
    // (" AND " Condicion when given), as text; "" when no row matches or
    // (IgnoraError) after an error; Empty when the connection is not open.
    // A Tipodato of "'" counts as 8 (and is written back as 8 when the
    // caller passes a variable).
    vb::Variant DatosTabla(const std::string& Tabla, const std::string& ValorBuscado, const std::string& CampoDevuelto,
                           const std::string& Campo = "Codigo", const vb::Variant& Tipodato = 8,
                           const std::string& Condicion = "", bool UsaTrim = true, bool IgnoraError = false);
    vb::Variant DatosTabla(const std::string& Tabla, const std::string& ValorBuscado, const std::string& CampoDevuelto,
                           const std::string& Campo, vb::Variant& Tipodato, const std::string& Condicion = "",
                           bool UsaTrim = true, bool IgnoraError = false);
    // DatosTabla reading only CampoDevuelto, a column Tabla has: a wide row
    // is not read whole for one value.
    vb::Variant DatosTablaColumna(const std::string& Tabla, const std::string& ValorBuscado,
                                  const std::string& CampoDevuelto, const std::string& Campo = "Codigo",
                                  const vb::Variant& Tipodato = 8, const std::string& Condicion = "",
                                  bool UsaTrim = true, bool IgnoraError = false);

    // ---- ADO type tests (DataTypeEnum codes) -------------------------------

    bool adodate(const vb::Variant& Qtype) const;
    // "'" for date and text codes, "" for any other.
    std::string ADOComilla(const vb::Variant& Qtype) const;
    bool ADOText(const vb::Variant& Qtype) const;
    bool ADONumeric(const vb::Variant& Qtype) const;
    bool ADOCurrency(const vb::Variant& Qtype) const;
    bool ADOBoolean(const vb::Variant& Qtype) const;

    // ---- Statements and recordsets ----------------------------------------

    // Closes the recordset when it is open; a pending edit is cancelled first.
    void CierraRecordset(ado::Recordset& LrcsTemp);

    // Placeholders kept in the interface; they do nothing.
    void QConsulta(const vb::Variant& TB, const vb::Variant& Rsp, const vb::Variant& Cl1, const vb::Variant& Cl2,
                   const vb::Variant& CmpDisplay, const vb::Variant& SQLWHERE);
    void QGridConsulta(const vb::Variant& Sentencia, const vb::Variant& CampoDevuelto1, const vb::Variant& gCnnString,
                       const vb::Variant& CampoDevuelto2, const vb::Variant& CampoDevuelto3);

    // ---- Object and file names ---------------------------------------------

    // Without ".": the name. With a second "." after the first: StripOwner of
    // the name (stored back). Else the part after the "." (rnPart True) or
    // before it (False).
    std::string stSTF(std::string& rsName, bool rnPart);
    // "[" name "]" when the name holds a blank and does not begin with "[".
    std::string AddBrackets(const std::string& rObjName);
    // The text before "->" less its last character; the name without "->".
    std::string StripConnect(const std::string& rsTblName);
    // The name without its first and last character when it begins with "[".
    std::string StripBrackets(const std::string& rsObjName);
    // The part after the first "." (stored back); the name without ".".
    std::string StripOwner(std::string& rsTblName);
    // The folder of a path, without its trailing "\"; "" for a bare name.
    std::string StripFileName(const std::string& rsFileName);

    // Runs a statement on gCnn ("@Admin_" removed; an Oracle connection runs
    // it through the batch runner). RecordsAffected receives the rows
    // affected. When *LRCS holds a recordset it is replaced by the result
    // set; otherwise the result set is discarded. A refused statement shows
    // nothing and raises nothing: its errors stay in gCnn.Errors(). A broken
    // network link (native error 11) is reconnected and the statement run
    // again; transaction statements (text holding "TRANS") never are.
    void EjecutaConsultaSQL(std::string& SentenciaSQL, long* RecordsAffected = nullptr,
                            ado::RecordsetPtr* LRCS = nullptr);
    // EjecutaConsultaSQL for the remote instance: makes sure the connection
    // is open first and shows unexpected errors.
    void EjecutaConsultaRSQL(std::string& SentenciaSQL, long* RecordsAffected = nullptr,
                             ado::RecordsetPtr* LRCS = nullptr);
    // Opens LRCS on a query: closes it, rewrites the text (synonyms, prefix),
    // makes sure the connection is open, translates for Oracle (ConvOracle),
    // opens on Conexionactiva or gCnn, then lets events run once. Failures
    // are handled inside; after one that is not retried away LRCS is closed.
    void AbrirRecordset(std::string& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva = nullptr,
                        long CursorType = 0, long LockType = 1, long Options = -1, bool ConvOracle = true);

    // The statement translated to Oracle's dialect when gConnString names an
    // Oracle provider; otherwise unchanged.
    std::string ORACLE_Dicc(const std::string& Valor);

    // Greatest value of QueCampo as a double (0 for Null; Empty when the
    // query gives no row). Raises to the caller.
    vb::Variant BuscaUltimoCodigo(const std::string& QueTabla, const std::string& QueCampo,
                                  const vb::Variant& Tipo = 8, const std::string& Condicion = "");

    std::string pJETOLEDB40() const { return "Microsoft.Jet.OLEDB.4.0"; }
    std::string pJETOLEDB35() const { return "Microsoft.Jet.OLEDB.3.51"; }
    std::string pSQLOLEDB() const { return "SQLOLEDB"; }

    // ---- Values and schema ---------------------------------------------------

    // The same as SQLValue.
    std::string SQLValue2(vb::Variant Valor, const std::string& Tipo = "'");
    // SQL literal of a value. Tipo "@": a number, Null as 0, through Currency,
    // "." as the decimal point. Tipo "'": text in quotes, quotes doubled.
    // Null gives NULL (except with "@"); any other Tipo the value's text.
    // A date gives the connected engine's unambiguous date literal.
    std::string SQLValue(vb::Variant Valor, const std::string& Tipo = "'");
    // ALTER TABLE dbo.Tabla ADD Campo Tipo [Not] Null [CONSTRAINT ... DEFAULT
    // (ValorDefault)]; ValorDefault is an SQL literal.
    void AddField(const std::string& Tabla, const std::string& Campo, const std::string& Tipo, bool PermiteNulos,
                  const std::optional<vb::Variant>& ValorDefault = std::nullopt);
    // Tables and views of the connection, compared trimmed without regard to case.
    bool ExisteTablaDB(const std::string& Tabla);
    bool ExisteCampoDB(const std::string& Tabla, const std::string& Campo);
    // Adds the column when the table exists without it and Agregar is set.
    // Always True.
    bool VerCampoDB(const std::string& Tabla, const std::string& Campo, bool Agregar, const std::string& Tipo,
                    bool PermiteNulos = true, const std::optional<vb::Variant>& ValorDefault = std::nullopt);

    // ---- Synonym tables --------------------------------------------------------

    // The statement with the protected tables replaced by their synonyms for
    // a restricted user, and every "@Admin_" removed. The argument is not changed.
    std::string SS_TSinonimos(const std::string& Sql) const;

    // ---- Error dialog and log ----------------------------------------------------

    // gLogErr as a value; setting converts the value to text.
    vb::Variant ArchivoErrores() const { return vb::Variant(gLogErr); }
    void SetArchivoErrores(const vb::Variant& valor);

    // Shows the error (Botones: message-box buttons and icon, default abort,
    // retry and ignore with the critical icon), appends one line to
    // "TVERR.LOG" and returns the answer: 4 retry, 5 ignore, anything else
    // leave. Error number 0 returns 0 and shows nothing.
    int16_t TratamientoErrores(const vb::RuntimeError& CodErr, int Botones = 18,
                               const std::optional<std::string>& Rutina = std::nullopt);

    // ---- Connection recovery --------------------------------------------------

    // Opens the connection with gConnString when it is not open (with the
    // default database a lost connection had); True (and gOpenFlag) when it
    // is open afterwards.
    bool AsegurarConexion();
    // One silent attempt to reopen the connection with gConnString; the
    // connection gets back its command timeout, isolation level and default
    // database (also when earlier attempts failed). Sets gOpenFlag to the
    // result.
    bool ReintentaConectar();

    // ---- Parameterised forms ---------------------------------------------------
    // As the operations of the same name, with the values bound to "?"
    // placeholders instead of written into the text. In the lookups
    // ValorBuscado is bound in place of the key literal (key type 8 binds it
    // trimmed when the operation trims; 3/4/5 its leading number; 7 a date)
    // and ValoresCondicion to the placeholders of Condicion, after the key.

    void AbrirRecordsetParam(std::string& SentenciaSQL, const ValoresSQL& Valores, ado::Recordset& LRCS,
                             ado::Connection* Conexionactiva = nullptr, long CursorType = 0, long LockType = 1,
                             long Options = -1, bool ConvOracle = true);
    void EjecutaConsultaSQLParam(std::string& SentenciaSQL, const ValoresSQL& Valores, long* RecordsAffected = nullptr,
                                 ado::RecordsetPtr* LRCS = nullptr);
    bool ExisteEnTablaParam(const std::string& Tabla, const vb::Variant& ValorBuscado,
                            const std::string& Campo = "Codigo", ado::Recordset* LRCS = nullptr,
                            const vb::Variant& Tipodato = 8, const std::string& Condicion = "",
                            bool SoloLectura = true, const ValoresSQL& ValoresCondicion = {});
    bool ExisteEnTablaSTParam(const std::string& Tabla, const vb::Variant& ValorBuscado,
                              const std::string& Campo = "Codigo", ado::Recordset* LRCS = nullptr,
                              const vb::Variant& Tipodato = 8, const std::string& Condicion = "",
                              bool SoloLectura = false, const ValoresSQL& ValoresCondicion = {});
    vb::Variant DatosTablaParam(const std::string& Tabla, const vb::Variant& ValorBuscado,
                                const std::string& CampoDevuelto, const std::string& Campo = "Codigo",
                                const vb::Variant& Tipodato = 8, const std::string& Condicion = "",
                                bool UsaTrim = true, bool IgnoraError = false,
                                const ValoresSQL& ValoresCondicion = {});

private:
    friend struct DB_DllTestAccess;

    // How the native-error-11 recovery of a routine goes on.
    enum class LossHandling {
        Statement,   // EjecutaConsultaSQL: at the third reconnection give up silently
        Lookup,      // ExisteEnTabla(ST): the prompt right after a second failed attempt
        DatosTabla,  // DatosTabla: silent attempts up to three before the prompt
    };
    enum class LossOutcome {
        Repeat,  // the connection is back: run the failing step again
        GiveUp,  // the caller goes on with its ordinary handling
    };

    // "" when the text holds "SET NOCOUNT" or "IF NOT EXIST" (also left in
    // the caller's variable); otherwise the text.
    std::string BorraSentenciasNoCount(std::string& texto);
    // Runs a batch on an Oracle connection statement by statement; the batch
    // is consumed as it runs and each statement's rows are added.
    void EjecutaLoteOracle(std::string& lote, long& RecordsAffected);
    // Cycles of reconnection attempts in the reconnect dialog until one
    // succeeds (True) or the operator closes the program (False).
    bool ReconectarConDialogo(int16_t Intentos, const std::string& Rutina);
    // Decision of an error trap: 0 not a lost connection (or this instance's
    // question is already up), 1 restored (repeat the failing step), 2 the
    // operator chose to close the program.
    int16_t ManejaPerdidaConexion(long Numero, int16_t& Contador, const std::string& Rutina);

    suite::ClsUtilidades& Utilidades();

    void AbrirRecordsetCore(std::string& SentenciaSQL, const ValoresSQL* Valores, ado::Recordset& LRCS,
                            ado::Connection* Conexionactiva, long CursorType, long LockType, long Options,
                            bool ConvOracle);
    void EjecutaConsultaCore(std::string& SentenciaSQL, const ValoresSQL* Valores, long* RecordsAffected,
                             ado::RecordsetPtr* LRCS);
    bool ExisteEnTablaCore(bool sinTrim, const std::string& Tabla, const vb::Variant& ValorBuscado,
                           const std::string& Campo, ado::Recordset* LRCS, const vb::Variant& Tipodato,
                           const std::string& Condicion, bool SoloLectura, const ValoresSQL* ValoresCondicion,
                           const std::string& Columnas = "*");
    vb::Variant DatosTablaCore(const std::string& Tabla, const vb::Variant& ValorBuscado,
                               const std::string& CampoDevuelto, const std::string& Campo, vb::Variant& Tipodato,
                               const std::string& Condicion, bool UsaTrim, bool IgnoraError,
                               const ValoresSQL* ValoresCondicion, bool SoloCampo = false);
    vb::Variant BuscaMaximoCore(const std::string& QueTabla, const std::string& QueCampo, const vb::Variant& Tipo,
                                std::string* Condicion);
    // Reads one aggregate column; Empty when the query gives no row.
    vb::Variant LeeAgregado(const std::string& sql, const std::string& columna);

    // The native-error-11 recovery of the statement and lookup routines.
    LossOutcome RecuperaEnlace(LossHandling handling, int16_t& reconexiones);
    // Builds the connection string of OpenServerADODB from the members.
    std::string CadenaConexion() const;
    // Opens gCnn on a connection string and gives it back the default
    // database that a lost connection had (basePendiente_); a connection
    // that cannot get it back is closed again and the error raised.
    void AbreRecuperandoBase(const std::string& cadena);
    // Shows the login dialog for the connection parameters; False when cancelled.
    bool PideParametros();
    // The SQL dialect of the engine this instance targets: "sqlserver",
    // "oracle" or "sqlite".
    std::string Dialecto() const;
    // The engine's literal for a date.
    std::string LiteralFecha(const vb::DateTime& fecha) const;

    std::unique_ptr<suite::ClsDialogoArchivo> cmdDlg_;
    std::unique_ptr<suite::ClsUtilidades> utilidades_;
    // Silent reconnection attempts of AbrirRecordset / AsegurarConexion
    // since the last restored connection.
    int16_t contadorAbrir_ = 0;
    int16_t contadorAsegurar_ = 0;
    // This instance's lost-connection question is on screen.
    bool preguntaAbierta_ = false;
    // The default database of a lost connection, kept from the first
    // reconnection attempt until one succeeds: failed attempts leave the
    // connection closed, where it can no longer be read.
    std::string basePendiente_;
};

// The program-wide instances, each created on first use: the main
// connection, the statistics database, the reachability test of a point of
// sale, the list lookup window's recordsets and the replication target.
DB_Dll& gDB();
DB_Dll& gDBEstadisticas();
DB_Dll& gDBRemota();
DB_Dll& gDBConsulta();
DB_Dll& gDBGrupo();

// Destroys the five instances, and the program's login dialog, so the next
// use starts from new ones. For tests; references taken before are left
// dangling.
void ResetDatabaseInstances();
