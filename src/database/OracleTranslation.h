#pragma once
// Rewriting of the program's SQL Server statements for an Oracle connection.
// DB_Dll::ORACLE_Dicc and DB_Dll::EjecutaLoteOracle are thin wrappers over
// these routines.
//
// The translation is a chain of text substitutions, not a parser. Two places
// look at the text more closely: TOP and the statement keywords of a batch
// are matched as whole words outside quoted literals, so a column named
// DESKTOP, a literal holding 'DELETE' or the word COMMITTED never cut a
// statement; and an IF [NOT] EXISTS (...) guard stays with the statement it
// guards, which runs only when the guard holds.
//
// Failures raise vb::RuntimeError to the caller: 5 for a TOP count not
// followed by a blank, a single quote without a partner or a guard without
// its parenthesised query; provider errors as the connection raises them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ado { class Connection; }

namespace oracle {

// The connection string opens an Oracle connection (its provider or its
// data-source entry says so; see ado::Connection::DialectOf).
bool EsConexionOracle(std::string_view connString);

// One statement translated (TOP, LEN, brackets, quoted dates, CHARINDEX,
// CONVERT, comparisons with '', style 103, SUBSTRING, ISNULL). The caller
// has already decided the connection is an Oracle one.
std::string Traduce(std::string_view Valor);

// A batch with SET NOCOUNT removed, GO separators and line breaks turned
// into blanks and BEGIN/COMMIT/ROLLBACK TRANS[ACTION] mapped to SET
// TRANSACTION / COMMIT / ROLLBACK. Quoted literals are left as they are.
std::string NormalizaLote(std::string_view lote);

// One unit of a normalised batch, from its first statement keyword.
struct PasoLote {
    enum class Tipo {
        BeginTrans,     // "SET TRANSACTION"
        CommitTrans,    // "COMMIT"
        RollbackTrans,  // "ROLLBACK"
        Sentencia,      // `sentencia` runs (after translation)
        Condicional,    // `sentencia` runs when `condicion` returns rows (or none, for NOT)
    };
    Tipo tipo = Tipo::Sentencia;
    std::string sentencia;  // untranslated, trimmed
    std::string condicion;  // the query inside EXISTS ( ... ), untranslated
    bool negada = false;    // IF NOT EXISTS
    size_t fin = 0;         // byte offset just past the unit in the batch text
};

// The first unit of a normalised batch; nullopt when the text holds no
// statement keyword (text before the first keyword never runs).
std::optional<PasoLote> SiguientePaso(std::string_view lote);

// What a batch needs of its connection.
struct ConexionLote {
    std::function<void()> BeginTrans;
    std::function<void()> CommitTrans;
    std::function<void()> RollbackTrans;
    // Runs a translated statement; the rows it reports.
    std::function<long(const std::string& sql)> Ejecuta;
    // Runs a translated query; whether it returned a row.
    std::function<bool(const std::string& sql)> DevuelveFilas;
};

// Runs a batch unit by unit. `lote` is normalised in place and, after each
// unit, cut to what is still to run: it is empty after a complete run, and
// after a failure it starts with the failing statement, so repeating the
// call resumes there. Each executed statement's rows are added to
// `RecordsAffected`. Statements holding "SET NOCOUNT" are skipped.
void EjecutaLote(std::string& lote, long& RecordsAffected, const ConexionLote& conexion);

// The same on an ADO connection, whose transaction calls the batch's
// transaction statements become. When the connection's error collection
// ends holding only the informational entry 265929 it is cleared.
void EjecutaLote(std::string& lote, long& RecordsAffected, ado::Connection& cnn);

}  // namespace oracle
