#pragma once
// Replication of one change, already stored in the main database, to the
// other databases of the installation: every active point of sale of
// V_TA_TPV whose table groups take the table, then the company-group server
// when its settings list the table.
//
// Guarantees every caller relies on:
// - Nothing is lost silently. Each target that a change cannot reach or
//   write leaves a row in AUX_ERR (through GrabaErrorSQL): Proceso the
//   program and the target's server, Descripcion what went wrong, Sql the
//   bare statement the target refused or missed, as it would run there (a
//   missed copy is the one statement that updates the row where the target
//   has it and inserts it where it lacks it). A change refused before any
//   target was tried leaves Sql blank and names itself in Descripcion. An
//   unreachable point of sale also gets the pending flag of the table's
//   group in its V_TA_TPV row. Passwords never reach a message, a log line
//   or AUX_ERR.
// - A caller that notes a change (AnotaCambio) in the transaction that
//   stores its row is sure to have it replicated: the note stays until every
//   target has the change or an AUX_ERR row names the miss, and
//   ReplicaPendientes serves what a killed run left behind. A note holds
//   data only (table, operation, key columns and their values); serving it
//   binds the values to statements built from the table and the columns.
// - A target that another process keeps locked counts as unreachable for
//   the run once a statement, or the opening of its connection (the
//   reachability test of a point of sale included), has waited the setting
//   TimeOutReplicacion (seconds, group DATOS; 5 when unset).
// - A target whose database keeps a journal that a killed run left and that
//   this account cannot undo (native error 9001, at the opening or at any
//   statement) counts as unreachable for the run; its notice and every
//   AUX_ERR row of its misses (native 9001) carry the error's words, which
//   name the journal and who clears it how.
// - A target failure never reaches the main connection: targets are opened
//   silently, checked after opening, and their failures are logged here.
// - Inside a run (CorridaReplicacion) a target found unreachable is not tried
//   again: each later change for it is logged and flagged at once, and the
//   operator is told once per point of sale. Target connections stay open
//   for the length of the run, and the group-server settings and the points
//   of sale (V_TA_TPV) are read at its first change: a point of sale added or
//   changed during a run is used from the next run.
// - A copy (operation 1 or 2) whose condition selects more than one source
//   row, and a call with neither key values nor condition, are refused and
//   logged before any target is touched. The source row is read only when a
//   point of sale or the group server takes the table.
// - Only columns present on both sides are copied; column names are quoted;
//   values are sent bound to the statement, whatever bytes a text holds
//   (AUX_ERR shows them as locale-independent literals: text with quotes
//   doubled, real Nulls as NULL, unambiguous dates, numbers with "." at full
//   precision). Text compares exactly, so a case-only edit replicates; Null
//   compares Null-aware.

#include <cstdint>
#include <string>

class DB_Dll;

// Operation codes of ActualizaGEmpresas.
inline constexpr int32_t kReplicaInsertar = 1;    // copy: insert or update
inline constexpr int32_t kReplicaActualizar = 2;  // copy: insert or update
inline constexpr int32_t kReplicaBorrar = 3;      // delete at every target

// Texts shown to the operator.
inline constexpr const char* kMsgPuntoVentaInaccesible = "No se pudo conectar al Punto de ventas ";
inline constexpr const char* kTituloAvisoOperador = "Aviso al operador";
inline constexpr const char* kMsgErrorBaseDatos = "Error en base de datos ";
inline constexpr const char* kMsgNoSeActualizo = "No se pudo actualizar la base de datos ";

// Setting (group DATOS): seconds a statement at a target waits for a lock.
inline constexpr const char* kAjusteEsperaBloqueo = "TimeOutReplicacion";

// Copies the rows of NombreTabla selected by the key values and the
// condition to every target that takes the table. "@ADMIN_" (any case) is
// removed from NombreTabla, in the caller's variable too. Operacion 1 and 2
// insert the row where a target lacks it and update the differing columns
// where it has it; 3 deletes it; any other value writes nothing. Each
// ValorClaveN is a ready SQL literal for the N-th key column of the table
// (CamposClaveTabla), blank to leave it out; CondicionExtra gets " WHERE "
// in front unless it holds "WHERE " already. Reservado and Bandera have no
// effect. Errors the routine does not log itself go to ManejoErrores with
// the routine name "ActualizaGEmpresas". Raises only for a noted change
// (AnotaCambio) whose miss at a target could not be written to AUX_ERR: the
// error (source "ActualizaGEmpresas") names the change and the targets, and
// the note stays for the next run.
void ActualizaGEmpresas(std::string& NombreTabla, int32_t Operacion, const std::string& ValorClave1,
                        const std::string& ValorClave2, const std::string& ValorClave3,
                        const std::string& ValorClave4, const std::string& ValorClave5,
                        const std::string& ValorClave6, const std::string& CondicionExtra,
                        const std::string& Reservado = "", int32_t Bandera = 0);
void ActualizaGEmpresas(const std::string& NombreTabla, int32_t Operacion, const std::string& ValorClave1,
                        const std::string& ValorClave2, const std::string& ValorClave3,
                        const std::string& ValorClave4, const std::string& ValorClave5,
                        const std::string& ValorClave6, const std::string& CondicionExtra,
                        const std::string& Reservado = "", int32_t Bandera = 0);

// Notes, on the main connection and inside the caller's transaction, a
// change the caller will hand to ActualizaGEmpresas with the same arguments
// once its transaction is committed; that call settles the note. The key
// values and the condition must name the row by every key column of the
// table and nothing else, each as "column = literal" (joined by AND, WHERE
// in front or not): the note keeps the values, never the text. The price
// tables the key catalogue leaves without keys (V_MA_PRECIOS_BORRADOR,
// VT_MA_PRECIOS_ARTICULOS) are named by IDLISTA, TIPOLISTA and IDARTICULO.
// Makes the table of notes (AUX_REPLICA) when the database lacks it. Raises,
// also for a change it cannot note so.
void AnotaCambio(const std::string& NombreTabla, int32_t Operacion, const std::string& ValorClave1,
                 const std::string& ValorClave2, const std::string& ValorClave3, const std::string& ValorClave4,
                 const std::string& ValorClave5, const std::string& ValorClave6, const std::string& CondicionExtra);

// Replicates, oldest first, the noted changes that a run killed before it
// had served every target left behind, and settles their notes. The main
// window's load and every run call it before anything else. A note that does
// not name a replicated table and exactly its key columns (notes of earlier
// versions, which kept a condition's text, among them), and a deletion of a
// row the main database still has, are dropped without running any of them:
// the first ten get a row of AUX_ERR each, and one more row sums up the drops
// of the call (their count, first and last note, and reasons). Served notes are removed in statements of at most 500
// values; a removal that fails is logged and its notes are served again.
// Raises as ActualizaGEmpresas does for a noted change, and when the notes
// cannot be read.
void ReplicaPendientes();

// True when the company-group server takes changes of the table: setting
// GRP_Deshabilitado "0" and the table in the "|"-separated list held in the
// ValorAux of GRP_Tablas (or a name holding V_MV_STATUS / V_MV_CPTE with a
// non-blank list; ma_contactos_cuentas and ma_cuentas_servicios always);
// the account tables also obey GRP_CHECKS for the side gParametroAdicional
// names. Settings are read at every call.
bool TablaEnGrupoEmpresas(const std::string& Tabla);

// Connects `Destino` (the replication's working instance unless another is
// given) to a target, silently. An empty Servidor, Base or Usuario takes
// GRP_Server, GRP_Base or GRP_User, in the caller's variable too; a server
// is cut before its first ":". Returns whether the connection is open
// afterwards.
bool ConectaServidorGrupo(std::string& Servidor, std::string& Base, std::string& Usuario, const std::string& Clave);
bool ConectaServidorGrupo(std::string& Servidor, std::string& Base, std::string& Usuario, const std::string& Clave,
                          DB_Dll& Destino);

// A replication run: the changes replicated while one is alive share the
// memory of unreachable targets (not tried again, the operator told once per
// point of sale) and the open target connections, which close when it ends.
// A run opened while another is alive joins it. Without a run each call of
// ActualizaGEmpresas is a run of its own. The price variation opens one
// around its loop over the articles and the composed-article costing.
class CorridaReplicacion {
public:
    CorridaReplicacion();
    ~CorridaReplicacion();
    CorridaReplicacion(const CorridaReplicacion&) = delete;
    CorridaReplicacion& operator=(const CorridaReplicacion&) = delete;

private:
    bool propia_;
};
