/*
 * Offers an ADO style connection whose whole state lives in a shared Session: settings, the open
 * link, transactions and errors are read from it or passed on to it. Opening, running statements
 * and reading the schema first check whether the session is open and raise an error in the wrong
 * state. Statement results and schema listings take the same path out: a RowSet is filled and
 * adopted by a new Recordset, which is handed the session as well. The SQL dialect is worked out
 * from the connection string and the data-source map, and decides how date literals are written.
 */
#include "ado/Connection.h"

#include <cstdio>

#include "ado/DataSources.h"
#include "ado/Recordset.h"
#include "ado/RowSet.h"
#include "ado/Session.h"
#include "ado/SqlTokens.h"
#include "ado/Values.h"
#include "runtime/Errors.h"

namespace ado {

Connection::Connection() : session_(std::make_shared<detail::Session>()) {}

// The session is shared, so dropping this pointer alone might leave it alive and open; it is
// closed explicitly. Errors from closing are swallowed because an exception leaving a destructor
// ends the program.
Connection::~Connection() {
    try {
        session_->close();
    } catch (...) {
    }
}

void Connection::Open(const std::string& connectionString, const std::string& userId, const std::string& password,
                      long) {
    if (session_->isOpen()) throw vb::RuntimeError(vb::err::ObjectOpen);
    session_->open(connectionString.empty() ? session_->connectionString : connectionString, userId, password);
}

void Connection::Close() {
    if (!session_->isOpen()) throw vb::RuntimeError(vb::err::ObjectClosed);
    session_->close();
}

long Connection::State() const { return session_->isOpen() ? adStateOpen : adStateClosed; }

std::string Connection::ConnectionString() const { return session_->connectionString; }

void Connection::SetConnectionString(const std::string& text) {
    if (session_->isOpen()) throw vb::RuntimeError(vb::err::ObjectOpen);
    session_->connectionString = text;
}

// The stored string is parsed again on each call, so the answer follows SetConnectionString and
// needs no open connection.
std::string Connection::Provider() const {
    return ConnectionTarget::FromString(session_->connectionString).provider;
}

namespace {

// The order of the tests sets the precedence: provider kind, then a missing map entry, then the
// entry's own dialect, and last the kind of entry. A folder entry marked "oracle" is therefore
// Oracle, while one with an unset or unknown dialect falls through to Sqlite, and an ODBC entry to
// SqlServer.
SqlDialect dialectFor(const ConnectionTarget& target, const DataSource* source) {
    if (target.kind == ConnectionTarget::Kind::Oracle) return SqlDialect::Oracle;
    if (target.kind == ConnectionTarget::Kind::Jet) return SqlDialect::Sqlite;
    if (!source) return SqlDialect::SqlServer;
    if (detail::EqualNoCase(source->dialect, "oracle")) return SqlDialect::Oracle;
    if (detail::EqualNoCase(source->dialect, "sqlite")) return SqlDialect::Sqlite;
    if (detail::EqualNoCase(source->dialect, "sqlserver")) return SqlDialect::SqlServer;
    return source->IsOdbc() ? SqlDialect::SqlServer : SqlDialect::Sqlite;
}

}  // namespace

SqlDialect Connection::DialectOf(std::string_view connectionString) {
    const ConnectionTarget target = ConnectionTarget::FromString(connectionString);
    // These two kinds are settled by the provider alone, so the map is not searched and the null
    // source is never reached as "server not in the map".
    if (target.kind == ConnectionTarget::Kind::Oracle || target.kind == ConnectionTarget::Kind::Jet)
        return dialectFor(target, nullptr);
    // The optional owns the entry; the pointer into it is used only during the call below.
    const std::optional<DataSource> source = DataSources::Lookup(target.server);
    return dialectFor(target, source ? &*source : nullptr);
}

SqlDialect Connection::Dialect() const {
    if (!session_->isOpen()) return DialectOf(session_->connectionString);
    // While open, the session's own target and source answer, without another search of the map.
    return dialectFor(session_->target(), &session_->source());
}

bool IsOracle(const Connection& connection) { return connection.Dialect() == SqlDialect::Oracle; }

std::string DateLiteral(SqlDialect dialect, const vb::DateTime& date) {
    char text[40];
    switch (dialect) {
    case SqlDialect::SqlServer:
        std::snprintf(text, sizeof text, "'%04d%02d%02d %02d:%02d:%02d'", date.year(), date.month(), date.day(),
                      date.hour(), date.minute(), date.second());
        return text;
    case SqlDialect::Oracle:
        // Digits only, so the Oracle translation's quoted-date step leaves it alone.
        std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", date.year(), date.month(), date.day(),
                      date.hour(), date.minute(), date.second());
        return "TO_DATE('" + std::string(text) + "','YYYYMMDDHH24MISS')";
    case SqlDialect::Sqlite:
        break;
    }
    // Reached for Sqlite, whose case leaves the switch without returning.
    return "'" + date.toIso() + "'";
}

std::string DateLiteral(const Connection& connection, const vb::DateTime& date) {
    return DateLiteral(connection.Dialect(), date);
}

std::string TextLiteral(std::string_view value) { return detail::QuoteString(value); }

long Connection::ConnectionTimeout() const { return session_->connectionTimeout; }

void Connection::SetConnectionTimeout(long seconds) {
    if (session_->isOpen()) throw vb::RuntimeError(vb::err::ObjectOpen);
    session_->connectionTimeout = seconds;
}

long Connection::CommandTimeout() const { return session_->commandTimeout; }

// Unlike the connection timeout, this may change while open: the value is kept in the session and
// also given to the provider, which is touched only when the session is open.
void Connection::SetCommandTimeout(long seconds) {
    session_->commandTimeout = seconds;
    if (session_->isOpen()) session_->provider().setCommandTimeout(seconds);
}

long Connection::CursorLocation() const { return session_->cursorLocation; }

void Connection::SetCursorLocation(long location) { session_->cursorLocation = location; }

long Connection::IsolationLevel() const { return session_->isolationLevel; }

void Connection::SetIsolationLevel(long level) { session_->isolationLevel = level; }

std::string Connection::DefaultDatabase() const { return session_->isOpen() ? session_->database() : std::string(); }

void Connection::SetDefaultDatabase(const std::string& database) { session_->changeDatabase(database); }

RecordsetPtr Connection::Execute(const std::string& commandText, long* recordsAffected, long options) {
    return Execute(commandText, std::vector<vb::Variant>{}, recordsAffected, options);
}

RecordsetPtr Connection::Execute(const std::string& commandText, const std::vector<vb::Variant>& parameters,
                                 long* recordsAffected, long) {
    if (!session_->isOpen()) throw vb::RuntimeError(vb::err::ConnectionInvalid);
    detail::BatchOutcome outcome = session_->execute(commandText, parameters);
    // Written only once the batch has returned, so a statement that raises leaves the caller's
    // variable as it was.
    if (recordsAffected) *recordsAffected = outcome.affected;
    auto rs = std::make_shared<Recordset>();
    // Without a row set the new Recordset adopts nothing and is returned as constructed, so
    // callers get an object, never a null pointer, even after a plain UPDATE.
    if (outcome.rows) {
        auto rows = std::make_unique<detail::RowSet>();
        // Columns and rows are moved, not copied, which leaves the outcome's row set emptied; it
        // must not be read after this. The cursor location is read here, per result, so a later
        // change affects only later recordsets.
        rows->columns = std::move(outcome.rows->columns);
        rows->rows = std::move(outcome.rows->rows);
        rs->adoptResult(session_, std::move(rows), commandText, session_->cursorLocation == adUseClient);
    }
    return rs;
}

long Connection::BeginTrans() { return session_->beginTrans(); }
long Connection::BeginWriteTrans() { return session_->beginTrans(true); }
void Connection::CommitTrans() { session_->commitTrans(); }
void Connection::RollbackTrans() { session_->rollbackTrans(); }
bool Connection::InTransaction() const { return session_->inTransaction(); }
void Connection::WhenTransactionEnds(std::function<void(bool committed)> action) {
    session_->whenTransactionEnds(std::move(action));
}

const Error& Errors::Item(long index) const {
    // Indexes start at 0. The check is made on the signed value, since after the cast -1 would be
    // a huge position.
    if (index < 0 || index >= Count()) throw vb::RuntimeError(err::ItemNotFound);
    return items_[static_cast<size_t>(index)];
}

ado::Errors& Connection::Errors() { return session_->errors; }
const ado::Errors& Connection::Errors() const { return session_->errors; }

namespace {

// A restriction holds when it is Empty/Null or equals the value ignoring case.
bool matches(const std::vector<vb::Variant>& criteria, size_t i, const std::string& value) {
    // Positions beyond the end of the list count as unrestricted, so a caller may pass only the
    // first few criteria: with two given, table and column names are not filtered.
    if (i >= criteria.size() || criteria[i].isEmpty() || criteria[i].isNull()) return true;
    return detail::EqualNoCase(criteria[i].toString(), value);
}

detail::ColumnMeta textColumn(const char* name, long size = 128) {
    detail::ColumnMeta c;
    c.name = name;
    c.type = adVarWChar;
    c.definedSize = size;
    return c;
}

detail::ColumnMeta numberColumn(const char* name, long type) {
    detail::ColumnMeta c;
    c.name = name;
    c.type = type;
    // Sizes in bytes: 2 for adSmallInt and adBoolean, 4 for any other type, which for the callers
    // below is adInteger.
    c.definedSize = type == adSmallInt ? 2 : type == adBoolean ? 2 : 4;
    return c;
}

// Null says that the property does not apply to the column, which a plain 0 could not tell apart
// from a real zero, such as a scale of 0.
vb::Variant orNull(long v, bool has) { return has ? vb::Variant(static_cast<int64_t>(v)) : vb::Variant(vb::Null); }

}  // namespace

// Builds the listing from the session's objects instead of running a query by itself. Each cell is
// pushed in the order of the column list above it, so the two must be changed together. The schema
// name is always "dbo"; a restriction to another one gives no rows, not an error. Criteria that
// match nothing still yield a recordset with its columns.
RecordsetPtr Connection::OpenSchema(long schema, const std::vector<vb::Variant>& criteria) {
    if (!session_->isOpen()) throw vb::RuntimeError(vb::err::ConnectionInvalid);
    session_->checkSchema();
    auto rows = std::make_unique<detail::RowSet>();
    std::string catalog = session_->database();
    if (schema == adSchemaTables) {
        rows->columns = {textColumn("TABLE_CATALOG"), textColumn("TABLE_SCHEMA"), textColumn("TABLE_NAME"),
                         textColumn("TABLE_TYPE"), textColumn("DESCRIPTION", 255)};
        for (const auto& o : session_->objects()) {
            std::string type = o.isView ? "VIEW" : "TABLE";
            if (matches(criteria, 0, catalog) && matches(criteria, 1, "dbo") && matches(criteria, 2, o.name) &&
                matches(criteria, 3, type))
                rows->rows.push_back({catalog, std::string("dbo"), o.name, type, vb::Null});
        }
    } else if (schema == adSchemaColumns) {
        rows->columns = {textColumn("TABLE_CATALOG"),          textColumn("TABLE_SCHEMA"),
                         textColumn("TABLE_NAME"),             textColumn("COLUMN_NAME"),
                         numberColumn("ORDINAL_POSITION", adInteger), numberColumn("IS_NULLABLE", adBoolean),
                         numberColumn("DATA_TYPE", adSmallInt), numberColumn("CHARACTER_MAXIMUM_LENGTH", adInteger),
                         numberColumn("NUMERIC_PRECISION", adSmallInt), numberColumn("NUMERIC_SCALE", adSmallInt)};
        for (const auto& o : session_->objects()) {
            // Restrictions on the object come first, so columns are requested only for tables that
            // can appear in the result.
            if (!matches(criteria, 0, catalog) || !matches(criteria, 1, "dbo") || !matches(criteria, 2, o.name)) continue;
            long ordinal = 0;
            for (const auto& c : session_->columnsOf(o.name)) {
                // Counted before the name filter, so the position is the one in the table: asking
                // only for the third column still reports 3, not 1.
                ++ordinal;
                if (!matches(criteria, 3, c.name)) continue;
                detail::ColumnMeta meta;
                // A declaration that cannot be read as a type does not drop the column; it is
                // listed as adVarWChar with size 0.
                if (!detail::TypeFromDeclaration(c.declaredType, meta)) meta.type = adVarWChar, meta.definedSize = 0;
                // Length and precision exclude each other: a text column gets a length with Null
                // precision and scale, a column with precision above 0 the reverse, and any other
                // has Null in all three.
                bool text = detail::IsTextType(meta.type);
                bool numeric = !text && meta.precision > 0;
                rows->rows.push_back({catalog, std::string("dbo"), o.name, c.name, static_cast<int64_t>(ordinal),
                                      static_cast<int64_t>(c.notNull ? 0 : 1), static_cast<int64_t>(meta.type),
                                      orNull(meta.definedSize, text), orNull(meta.precision, numeric),
                                      orNull(meta.scale, numeric)});
            }
        }
    } else if (schema == adSchemaPrimaryKeys) {
        rows->columns = {textColumn("TABLE_CATALOG"), textColumn("TABLE_SCHEMA"), textColumn("TABLE_NAME"),
                         textColumn("COLUMN_NAME"), numberColumn("ORDINAL", adInteger)};
        for (const auto& o : session_->objects()) {
            if (!matches(criteria, 0, catalog) || !matches(criteria, 1, "dbo") || !matches(criteria, 2, o.name)) continue;
            long ordinal = 0;
            // Key columns are numbered from 1 in the order the session returns them. An object
            // without key columns adds no rows, and a fourth criterion is not looked at here.
            for (const auto& k : session_->keyColumnsOf(o.name))
                rows->rows.push_back({catalog, std::string("dbo"), o.name, k, static_cast<int64_t>(++ordinal)});
        }
    } else {
        // Any other schema number raises before a Recordset is made.
        throw vb::RuntimeError(err::NotUpdatable, "El objeto o el proveedor no pueden realizar la operación solicitada.");
    }
    auto rs = std::make_shared<Recordset>();
    rs->adoptResult(session_, std::move(rows), "", true);   // schema rows are always at hand
    return rs;
}

}  // namespace ado
