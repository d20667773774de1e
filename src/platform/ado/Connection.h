#pragma once
// A connection to one database, opened from an OLE DB style connection
// string (SQLOLEDB, OraOLEDB.Oracle.1 and Microsoft.Jet.OLEDB forms). Which
// engine serves it is decided by the installation's data-source map
// (DataSources.h): SQLite files or an ODBC driver. Statements are written
// in SQL Server's dialect; an SQLite target receives them translated.
//
// Failures raise vb::RuntimeError. Errors reported by the database also fill
// Errors() (number, native number, SQL state), replacing the previous ones.
// A lost link raises -2147467259 with native error 11 in Errors(); any use
// of a closed connection raises 3709, opening an open one 3705.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/Errors.h"
#include "ado/Types.h"
#include "runtime/DateTime.h"
#include "runtime/Variant.h"

namespace ado {

// The SQL a connection expects. SqlServer: SQL Server's own. Sqlite: SQL
// Server's, translated for the embedded engine (dates as ISO text). Oracle:
// Oracle's; the program translates its statements before sending them.
enum class SqlDialect { SqlServer, Oracle, Sqlite };

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

namespace detail { class Session; }

class Connection {
public:
    Connection();
    ~Connection();   // closes; an open transaction is rolled back
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens with the given string, or ConnectionString when it is empty.
    // userId and password, when given, replace those of the string.
    void Open(const std::string& connectionString = {}, const std::string& userId = {},
              const std::string& password = {}, long options = -1);
    void Close();     // closing a closed connection raises 3704
    long State() const;

    // The string as it was given.
    std::string ConnectionString() const;
    void SetConnectionString(const std::string& text);   // 3705 while open
    std::string Provider() const;                         // from the string: "SQLOLEDB" ...

    // The dialect of the open connection; while closed, the one
    // ConnectionString would open with (see DialectOf).
    SqlDialect Dialect() const;
    // The dialect a string opens with. Only the provider and the
    // data-source map decide: an Oracle provider (OraOLEDB, MSDAORA) or a
    // map entry marked "dialect=oracle" is Oracle; a Jet file and a folder
    // entry are Sqlite; an ODBC entry speaks its "dialect=" (SqlServer when
    // unset); a server the map lacks is taken for SQL Server. Server,
    // database, user and password never change the answer.
    static SqlDialect DialectOf(std::string_view connectionString);

    long ConnectionTimeout() const;                        // seconds, default 15
    void SetConnectionTimeout(long seconds);
    long CommandTimeout() const;                           // seconds, default 30; 0 waits without end
    void SetCommandTimeout(long seconds);
    long CursorLocation() const;                           // default adUseServer
    void SetCursorLocation(long location);
    long IsolationLevel() const;                           // default adXactReadCommitted
    void SetIsolationLevel(long level);
    std::string DefaultDatabase() const;
    // Switches the connection to another database of the same server.
    void SetDefaultDatabase(const std::string& database);

    // Runs a statement or a batch. recordsAffected receives the rows
    // changed by the batch's INSERT/UPDATE/DELETE statements (-1 for a plain
    // SELECT). The result is the first row set the batch produced, or a
    // closed recordset when it produced none. A text holding a NUL byte
    // raises the syntax error (-2147217900, native 102) and runs nothing.
    RecordsetPtr Execute(const std::string& commandText, long* recordsAffected = nullptr, long options = -1);
    // The same with values bound to the "?" placeholders, in order.
    RecordsetPtr Execute(const std::string& commandText, const std::vector<vb::Variant>& parameters,
                         long* recordsAffected = nullptr, long options = -1);

    long BeginTrans();     // the nesting level (1); a second one raises -2147168227
    // The same for a transaction that will write and may read first: on the
    // embedded engine it takes the write lock at once (waiting like a write).
    long BeginWriteTrans();
    void CommitTrans();
    void RollbackTrans();
    // A transaction begun with BeginTrans (or a batch's BEGIN TRAN) is open.
    bool InTransaction() const;
    // Runs `action` once the open transaction ends: with true when it has
    // committed, with false when it was rolled back or the connection closed
    // with it open. Without an open transaction it runs at once with true
    // (each statement has committed on its own). Actions run in the order
    // given and must not raise; a connection destroyed with its transaction
    // open drops them unrun.
    void WhenTransactionEnds(std::function<void(bool committed)> action);

    ado::Errors& Errors();
    const ado::Errors& Errors() const;

    // adSchemaTables (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE
    // "TABLE"/"VIEW") and adSchemaColumns (TABLE_CATALOG, TABLE_SCHEMA,
    // TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, IS_NULLABLE, DATA_TYPE,
    // CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE). criteria
    // are ADO's restrictions in order (catalog, schema, table, type/column);
    // Empty means no restriction; names compare without regard to case.
    RecordsetPtr OpenSchema(long schema, const std::vector<vb::Variant>& criteria = {});

    std::shared_ptr<detail::Session> session() const { return session_; }

private:
    std::shared_ptr<detail::Session> session_;
};

// The two questions the program asks about the SQL it writes.
bool IsOracle(const Connection& connection);
// A date and time as a literal the dialect reads whatever the server's
// language: '20240316 10:30:00' (SqlServer), TO_DATE('20240316103000',
// 'YYYYMMDDHH24MISS') (Oracle), '2024-03-16 10:30:00' (Sqlite).
std::string DateLiteral(SqlDialect dialect, const vb::DateTime& date);
std::string DateLiteral(const Connection& connection, const vb::DateTime& date);
// A text as a literal every dialect reads: 'value' with every quote doubled.
std::string TextLiteral(std::string_view value);

}  // namespace ado
