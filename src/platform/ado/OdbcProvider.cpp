// Databases behind an ODBC driver (unixODBC). The data source names the
// driver or DSN and the dialect its target speaks: for an SQLite target
// (the SQLite ODBC driver) the statements are translated and the schema is
// read as the embedded provider reads it; for SQL Server they pass as they
// are and the server's own numbers are kept.

#include <sql.h>
#include <sqlext.h>

#include <climits>
#include <cstring>
#include <map>
#include <utility>

#include "ado/Provider.h"
#include "ado/SqlTokens.h"
#include "ado/SqliteSupport.h"
#include "ado/Types.h"
#include "ado/Values.h"
#include "runtime/Errors.h"

namespace ado::detail {

namespace {

// A value inside an ODBC connection string, in braces when it needs them.
std::string odbcValue(const std::string& v) {
    // A semicolon would end the attribute early, and a brace or an equals sign could be read as
    // syntax, so a value holding one of them, or a space, goes into braces. Inside them a closing
    // brace is doubled: a b}c becomes {a b}}c}. A plain value such as sales passes unchanged.
    if (v.find_first_of(";{}= ") == std::string::npos) return v;
    std::string r = "{";
    for (char c : v) {
        r += c;
        if (c == '}') r += '}';
    }
    return r + "}";
}

// "[unixODBC][SQLite]text (19)" -> "text"
std::string plainMessage(std::string m) {
    // Leading tags are cut one at a time; a bracket that is never closed ends the loop and the
    // text stays as it stands.
    while (!m.empty() && m[0] == '[') {
        size_t close = m.find(']');
        if (close == std::string::npos) break;
        m.erase(0, close + 1);
    }
    // The tail goes when the last " (" is followed by digits up to a closing parenthesis at the
    // very end: "near x (19)" loses it, "column (a1)" keeps it. An empty text has no " (", so
    // back() is not reached for it.
    size_t paren = m.rfind(" (");
    if (paren != std::string::npos && m.back() == ')' &&
        m.find_first_not_of("0123456789", paren + 2) == m.size() - 1)
        m.erase(paren);
    return m;
}

class OdbcProvider;

// Owns one statement handle and frees it at the end of the scope, also when check() throws.
// Copying is off because two owners would free the same handle. It must be gone before close()
// frees the connection it was allocated on.
class Statement {
public:
    Statement(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h); }
    ~Statement() {
        if (h) SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT h = SQL_NULL_HSTMT;
};

// Buffers of bound parameters, alive until the statement has run.
struct BoundValue {
    // The length in bytes of a text, or SQL_NULL_DATA for a NULL. The driver reads it through a
    // pointer when the statement runs, so its address must not change after binding.
    SQLLEN indicator = 0;
    int64_t integer = 0;
    double real = 0;
    SQL_TIMESTAMP_STRUCT stamp{};
    std::string text;
};

// Runs statements over one ODBC connection. run() and the prepared statements bind their
// parameters, execute and hand the results to complete(), which reads rows through describe(),
// fetchOf() and fetch(). A call that check() finds failed becomes a ProviderFailure with what
// diagnostics() made of the driver's records. sqlite_, set once from the dialect, chooses between
// the two ways of working throughout, and beginPending_ links begin(), the next statement and
// endTransaction().
class OdbcProvider : public Provider {
public:
    // The date order falls back to day-month-year for a text other than "mdy" and "ymd", and the
    // dialect to sqlserver when none is named. sqlite_ is taken from the dialect's own name, so it
    // can be set only once the dialect exists.
    explicit OdbcProvider(const DataSource& source) : source_(source) {
        DateOrder order = source.dateOrder == "mdy" ? DateOrder::MDY : source.dateOrder == "ymd" ? DateOrder::YMD : DateOrder::DMY;
        dialect_ = Dialect::Create(source.dialect.empty() ? "sqlserver" : source.dialect, order);
        sqlite_ = dialect_->Name() == "sqlite";
    }
    ~OdbcProvider() override { close(); }

    void open(const OpenRequest& r) override {
        // Set before anything can fail, because the errors raised below carry it as their source.
        sourceName_ = r.target.kind == ConnectionTarget::Kind::Oracle ? "OraOLEDB"
                                                                       : "Microsoft OLE DB Provider for SQL Server";
        std::string cs = source_.odbcDsn.empty() ? "DRIVER=" + odbcValue(source_.odbcDriver) + ";"
                                                 : "DSN=" + odbcValue(source_.odbcDsn) + ";";
        // With a folder set, the database is a file found there by name. A missing one is reported
        // like a refused login, before an ODBC handle exists, so there is nothing to release.
        if (!source_.folder.empty()) {
            auto path = DatabaseFile(source_.folder, r.target.database);
            if (!path)
                Fail(vb::err::Unspecified, native::CannotOpenDatabase, "42000",
                     "Cannot open database \"" + r.target.database + "\" requested by the login. The login failed.",
                     sourceName_);
            cs += "DATABASE=" + odbcValue(*path) + ";";
            // diagnostics() looks beside these files for leftover journals.
            files_ = {*path};
        } else {
            // A configured odbcServer takes the place of the server the caller asked for.
            cs += "SERVER=" + odbcValue(source_.odbcServer.empty() ? r.target.server : source_.odbcServer) + ";";
            if (!r.target.database.empty()) cs += "DATABASE=" + odbcValue(r.target.database) + ";";
        }
        // Without a user neither UID nor PWD is sent, which leaves the login to the DSN, the
        // driver or the options below.
        if (!r.target.user.empty()) cs += "UID=" + odbcValue(r.target.user) + ";PWD=" + odbcValue(r.target.password) + ";";
        // The options are added unquoted: they may hold several key=value pairs, which odbcValue()
        // would turn into a single value.
        if (!source_.odbcOptions.empty()) cs += source_.odbcOptions + ";";

        // ODBC wants this order: the version is set on the environment before a connection is
        // allocated from it, and the login timeout on the connection before it connects.
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(r.connectTimeout)), 0);
        SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, nullptr, 0,
                                        nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc)) {
            // The records belong to the connection handle, so they are read before close() frees
            // it.
            std::vector<Error> errors = diagnostics(SQL_HANDLE_DBC, dbc_, true);
            close();
            throw ProviderFailure(std::move(errors));
        }
        // Must come before the first run(), which refuses to work while the flag is off.
        connected_ = true;
        database_ = r.target.database;
        commandTimeout_ = r.commandTimeout;
        if (sqlite_) run("PRAGMA foreign_keys = ON", {});
        // The driver reads nothing before the first statement: a journal
        // this account cannot undo stops the opening, as it stops the
        // embedded engine's, which reads the schema. Other faults are left
        // for the statement that meets them.
        if (sqlite_ && !files_.empty()) {
            try {
                run("SELECT count(*) FROM sqlite_master", {});
            } catch (const ProviderFailure& f) {
                // Closing before the rethrow leaves no handles behind after a refused opening.
                if (!f.errors().empty() && f.errors()[0].NativeError() == native::LogUnavailable) {
                    close();
                    throw;
                }
            }
        }
    }

    // ODBC wants the link ended before the connection is freed, and the connection freed before
    // its environment. The handles are then nulled, so a second call, such as the destructor's
    // after an explicit close(), frees nothing twice.
    void close() override {
        if (dbc_) {
            if (connected_) SQLDisconnect(dbc_);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        }
        if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
        dbc_ = SQL_NULL_HDBC;
        env_ = SQL_NULL_HENV;
        connected_ = false;
        beginPending_ = false;
        files_.clear();
    }

    const Dialect& dialect() const override { return *dialect_; }
    std::string database() const override { return database_; }
    std::string sourceName() const override { return sourceName_; }

    // The errors of a failed call, numbered as the program expects.
    std::vector<Error> diagnostics(SQLSMALLINT type, SQLHANDLE handle, bool connecting = false) const {
        std::vector<Error> out;
        // ODBC numbers the records from 1, and the loop ends at the first number that has none, so
        // one failed call can give several errors.
        for (SQLSMALLINT i = 1;; ++i) {
            SQLCHAR state[6] = {0};
            SQLCHAR message[1024] = {0};
            SQLINTEGER native = 0;
            SQLSMALLINT length = 0;
            if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length))) break;
            std::string st(reinterpret_cast<char*>(state));
            std::string text = plainMessage(reinterpret_cast<char*>(message));
            // While connecting, the driver's number is kept and 0 becomes ServerNotFound. Later, a
            // state of class 08 means a lost link whatever the number. Otherwise an SQLite
            // target's number is passed on if it lies in 1 to 255 (19 stays 19, while 0 or 1555
            // becomes -1), and a server's goes to ServerError() with its state.
            if (connecting)
                out.push_back(MakeError(vb::err::Unspecified, native ? native : native::ServerNotFound, st, text, sourceName_));
            else if (st.rfind("08", 0) == 0)
                out.push_back(LostConnectionError(sourceName_));
            else if (sqlite_)
                out.push_back(SqliteError(native > 0 && native < 256 ? native : -1, text, sourceName_));
            else
                out.push_back(ServerError(native, text, st, sourceName_));
        }
        // Keeps the list from being empty, which out.front() below relies on.
        if (out.empty()) out.push_back(MakeError(vb::err::Unspecified, 0, "HY000", "ODBC call failed.", sourceName_));
        // The driver reports a journal that this account cannot roll back
        // or remove as an I/O failure, which reads as a lost link.
        if (sqlite_ && !connecting && out.front().NativeError() == native::NetworkError)
            for (const std::string& file : files_)
                if (std::optional<Error> e = LeftoverJournalError(file, sourceName_, false)) return {*e};
        return out;
    }

    void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle) const {
        // SQL_NO_DATA passes as success: ODBC 3 returns it for an UPDATE or DELETE that matched no
        // row. Loops that end on it test for it before they call here.
        if (rc == SQL_NO_DATA || SQL_SUCCEEDED(rc)) return;
        throw ProviderFailure(diagnostics(type, handle));
    }

    void requireOpen() const {
        if (!connected_) throw ProviderFailure({LostConnectionError(sourceName_)});
    }

    void bind(SQLHSTMT h, const ValueRefs& params, std::vector<BoundValue>& buffers) const {
        // Sized once, before the first address is taken: the driver keeps pointers into the
        // elements until execution, and a vector that grew would move them.
        buffers.assign(params.size(), BoundValue());
        for (size_t i = 0; i < params.size(); ++i) {
            BoundValue& b = buffers[i];
            vb::Variant v = sqlite_ ? SqliteStoredForm(*params[i]) : *params[i];
            const auto& raw = v.raw();
            SQLSMALLINT cType = SQL_C_CHAR, sqlType = SQL_VARCHAR;
            SQLPOINTER data = nullptr;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            // Null and Empty both go out as NULL, with no data pointer and a nominal VARCHAR of
            // size 1.
            if (v.isNull() || v.isEmpty()) {
                b.indicator = SQL_NULL_DATA;
                size = 1;
            } else if (auto x = std::get_if<bool>(&raw)) {
                b.integer = *x ? 1 : 0;
                cType = SQL_C_SBIGINT, sqlType = SQL_BIT, data = &b.integer;
            } else if (auto d = std::get_if<double>(&raw)) {
                b.real = *d;
                cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE, data = &b.real;
            } else if (auto f = std::get_if<float>(&raw)) {
                b.real = *f;
                cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE, data = &b.real;
            } else if (auto c = std::get_if<vb::Currency>(&raw)) {
                // Money travels as decimal text with four places, described as 19 digits of which
                // 4 are decimals, since a double could not hold each such amount exactly.
                b.text = c->toText(4);
                b.indicator = static_cast<SQLLEN>(b.text.size());
                sqlType = SQL_DECIMAL, size = 19, digits = 4, data = b.text.data();
            } else if (auto t = std::get_if<vb::DateTime>(&raw)) {
                // Size 23 and 3 digits describe yyyy-mm-dd hh:mm:ss.fff. The fraction itself is
                // sent as 0, so a time goes out to the whole second.
                b.stamp = {static_cast<SQLSMALLINT>(t->year()), static_cast<SQLUSMALLINT>(t->month()),
                           static_cast<SQLUSMALLINT>(t->day()), static_cast<SQLUSMALLINT>(t->hour()),
                           static_cast<SQLUSMALLINT>(t->minute()), static_cast<SQLUSMALLINT>(t->second()), 0};
                cType = SQL_C_TYPE_TIMESTAMP, sqlType = SQL_TYPE_TIMESTAMP, size = 23, digits = 3, data = &b.stamp;
            } else if (auto s = std::get_if<std::string>(&raw)) {
                b.text = *s;
                b.indicator = static_cast<SQLLEN>(b.text.size());
                // An empty string is described with size 1 rather than 0, while its indicator
                // still says 0 bytes.
                size = std::max<SQLULEN>(b.text.size(), 1);
                data = b.text.data();
            } else {
                // The kinds not named above, the integers among them, go through toLongLong() as
                // 64-bit numbers.
                b.integer = v.toLongLong();
                cType = SQL_C_SBIGINT, sqlType = SQL_BIGINT, data = &b.integer;
            }
            // ODBC counts parameters from 1, the vector from 0.
            check(SQLBindParameter(h, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, cType, sqlType, size, digits,
                                   data, static_cast<SQLLEN>(b.text.size()), &b.indicator),
                  SQL_HANDLE_STMT, h);
        }
    }

    // How a column is fetched: integers and floating point as numbers, dates
    // of a server as dates, the rest (text, money, dates kept as text) as text.
    enum class Fetch { Integer, Real, Stamp, Text };

    Fetch fetchOf(const ColumnMeta& meta) const {
        switch (meta.type) {
        case adInteger: case adSmallInt: case adTinyInt: case adUnsignedTinyInt: case adBigInt: case adBoolean:
            return Fetch::Integer;
        case adDouble: case adSingle:
            return Fetch::Real;
        // A server's decimals are read as text so that no digit is rounded away; an SQLite
        // target's are read as doubles.
        case adCurrency: case adNumeric: case adDecimal:
            return sqlite_ ? Fetch::Real : Fetch::Text;
        case adDBTimeStamp: case adDBDate: case adDate:
            return sqlite_ ? Fetch::Text : Fetch::Stamp;
        default:
            return Fetch::Text;
        }
    }

    // Reads one column of the current row, numbered from 1, and lets the driver convert it to the
    // form asked for. v stays 0 when the column is NULL, so the indicator alone tells NULL from a
    // real 0.
    vb::Variant fetch(SQLHSTMT h, SQLUSMALLINT column, Fetch how) const {
        SQLLEN indicator = 0;
        switch (how) {
        case Fetch::Integer: {
            int64_t v = 0;
            check(SQLGetData(h, column, SQL_C_SBIGINT, &v, sizeof v, &indicator), SQL_HANDLE_STMT, h);
            return indicator == SQL_NULL_DATA ? vb::Variant(vb::Null) : vb::Variant(v);
        }
        case Fetch::Real: {
            double v = 0;
            check(SQLGetData(h, column, SQL_C_DOUBLE, &v, sizeof v, &indicator), SQL_HANDLE_STMT, h);
            return indicator == SQL_NULL_DATA ? vb::Variant(vb::Null) : vb::Variant(v);
        }
        case Fetch::Stamp: {
            SQL_TIMESTAMP_STRUCT t{};
            check(SQLGetData(h, column, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator), SQL_HANDLE_STMT, h);
            if (indicator == SQL_NULL_DATA) return vb::Null;
            return vb::DateTime::fromParts(t.year, t.month, t.day, t.hour, t.minute, t.second);
        }
        case Fetch::Text:
            break;
        }
        std::string text;
        char buffer[4096];
        // SQLGetData hands a long text over in pieces. Each fills the buffer but for its last
        // byte, which holds the terminator, and the indicator tells what was left before the call.
        // A text of 10000 bytes comes as 4095, 4095 and 1810, with indicators 10000, 5905 and
        // 1810; SQL_SUCCESS marks the last piece.
        while (true) {
            SQLRETURN rc = SQLGetData(h, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
            if (rc == SQL_NO_DATA) break;
            check(rc, SQL_HANDLE_STMT, h);
            // Has to come before the length is worked out: SQL_NULL_DATA is negative and would
            // turn into a huge size_t.
            if (indicator == SQL_NULL_DATA) return vb::Null;
            size_t got = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer)
                             ? sizeof buffer - 1
                             : static_cast<size_t>(indicator);
            text.append(buffer, got);
            if (rc == SQL_SUCCESS) break;
        }
        return text;
    }

    std::vector<ColumnMeta> describe(SQLHSTMT h, SQLSMALLINT count, std::vector<bool>& declared) const {
        std::vector<ColumnMeta> columns;
        // A true entry means the column's type is settled; for a false one readRows() infers the
        // type from the values.
        declared.assign(count, false);
        for (SQLSMALLINT i = 1; i <= count; ++i) {
            SQLCHAR name[256] = {0};
            SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            SQLDescribeCol(h, i, name, sizeof name, &nameLength, &sqlType, &size, &digits, &nullable);
            char typeName[128] = {0};
            SQLSMALLINT typeLength = 0;
            SQLColAttribute(h, i, SQL_DESC_TYPE_NAME, typeName, sizeof typeName, &typeLength, nullptr);
            char table[256] = {0};
            SQLColAttribute(h, i, SQL_DESC_BASE_TABLE_NAME, table, sizeof table, &typeLength, nullptr);
            char base[256] = {0};
            SQLColAttribute(h, i, SQL_DESC_BASE_COLUMN_NAME, base, sizeof base, &typeLength, nullptr);
            ColumnMeta meta;
            meta.name = reinterpret_cast<char*>(name);
            meta.baseTable = table;
            meta.baseColumn = base;
            std::string declaration = typeName;
            declared[i - 1] = TypeFromDeclaration(declaration, meta);
            // The driver gives the declared length apart from the type name.
            if (declared[i - 1] && IsTextType(meta.type) && declaration.find('(') == std::string::npos && size > 0 &&
                size <= 8000) {
                // A long text type whose reported size is within 8000 is treated as a bounded one.
                // A column named just TEXT type with size 50, say, becomes adVarChar with a
                // defined size of 50 if it was adLongVarChar.
                if (meta.type == adLongVarChar) meta.type = adVarChar;
                if (meta.type == adLongVarWChar) meta.type = adVarWChar;
                meta.definedSize = static_cast<long>(size);
            }
            // When the type name says nothing usable, the ODBC type code is turned into a
            // declaration, so that TypeFromDeclaration() fills in the fields here too.
            if (!declared[i - 1]) {
                switch (sqlType) {
                case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: TypeFromDeclaration("INT", meta); break;
                case SQL_BIGINT: TypeFromDeclaration("BIGINT", meta); break;
                case SQL_DOUBLE: case SQL_FLOAT: case SQL_REAL: TypeFromDeclaration("FLOAT", meta); break;
                case SQL_BIT: TypeFromDeclaration("BIT", meta); break;
                case SQL_TYPE_TIMESTAMP: TypeFromDeclaration("DATETIME", meta); break;
                case SQL_DECIMAL: case SQL_NUMERIC: TypeFromDeclaration("NUMERIC", meta); break;
                default: meta.type = adVarChar, meta.definedSize = static_cast<long>(size); break;
                }
                // The three character codes leave the column undeclared, since a driver may report
                // an untyped expression as text; its values then decide.
                declared[i - 1] = sqlType != SQL_VARCHAR && sqlType != SQL_CHAR && sqlType != SQL_LONGVARCHAR;
            }
            columns.push_back(std::move(meta));
        }
        return columns;
    }

    // SQLite counts no rows for a statement on a view that its INSTEAD OF
    // trigger carries out; the engine's total of changed rows tells.
    int64_t totalChanges() {
        // Uses a statement of its own, because complete() calls this while the statement it reads
        // is still open.
        Statement st(dbc_);
        check(SQLExecDirect(st.h, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT total_changes()")), SQL_NTS),
              SQL_HANDLE_STMT, st.h);
        int64_t v = 0;
        SQLLEN indicator = 0;
        if (SQL_SUCCEEDED(SQLFetch(st.h))) SQLGetData(st.h, 1, SQL_C_SBIGINT, &v, sizeof v, &indicator);
        return v;
    }

    // Reads every result of an executed statement or batch: the first row
    // set is kept, the rows changed by the others are added up, and an
    // error in any of them fails the call.
    StepResult complete(SQLHSTMT h, SQLRETURN rc, int64_t totalBefore) {
        // A failed execution throws here, before any result is looked at.
        check(rc, SQL_HANDLE_STMT, h);
        StepResult result;
        bool counted = false;
        while (true) {
            SQLSMALLINT count = 0;
            SQLNumResultCols(h, &count);
            // Row sets after the first are passed over unread. A result without columns adds its
            // changed rows, unless the driver answers -1 for an unknown count: updates of 2 and 3
            // rows in one batch give 5.
            if (count > 0 && !result.hasRows) {
                result.hasRows = true;
                readRows(h, count, result.data);
            } else if (count == 0) {
                SQLLEN n = -1;
                SQLRowCount(h, &n);
                if (n >= 0) result.changes += static_cast<long>(n), counted = true;
            }
            // A later statement of a batch can report its failure only when the reading reaches
            // it, so the loop goes on to SQL_NO_DATA even when the rows are already in hand.
            SQLRETURN more = SQLMoreResults(h);
            if (more == SQL_NO_DATA) break;
            check(more, SQL_HANDLE_STMT, h);
        }
        // With 120 changes before the statement and 123 after, a reported 0 becomes 3. A
        // totalBefore of -1 says that no total was taken, and the count then stays as the driver
        // gave it.
        if (sqlite_ && counted && result.changes == 0 && totalBefore >= 0)
            result.changes = static_cast<long>(totalChanges() - totalBefore);
        return result;
    }

    void readRows(SQLHSTMT h, SQLSMALLINT count, ResultData& data) {
        std::vector<bool> declared;
        data.columns = describe(h, count, declared);
        std::vector<Fetch> how;
        // The way of fetching is fixed once per column, from the type describe() found, and used
        // for each row.
        for (const auto& c : data.columns) how.push_back(fetchOf(c));
        while (true) {
            SQLRETURN f = SQLFetch(h);
            if (f == SQL_NO_DATA) break;
            check(f, SQL_HANDLE_STMT, h);
            NativeRow row;
            // Columns are read from left to right, as many drivers demand of SQLGetData.
            for (SQLSMALLINT i = 0; i < count; ++i) row.push_back(fetch(h, static_cast<SQLUSMALLINT>(i + 1), how[i]));
            data.rows.push_back(std::move(row));
        }
        // Inference waits until the rows are in, since it works from their values.
        for (SQLSMALLINT i = 0; i < count; ++i)
            if (!declared[i]) InferType(data.columns.edit(i), data.rows, i);
    }

    bool mayChange(const std::string& sql) const {
        // Looks past blanks and opening parentheses at the next six characters: "  update t"
        // counts, a statement that starts with WITH or a comment does not. The answer only decides
        // whether totalChanges() is asked beforehand.
        size_t b = sql.find_first_not_of(" \t\r\n(");
        std::string w = b == std::string::npos ? "" : Upper(sql.substr(b, 6));
        return w == "UPDATE" || w == "INSERT" || w == "DELETE";
    }

    StepResult run(const std::string& sql, const std::vector<vb::Variant>& params) override {
        requireOpen();
        // The transaction starts right before the statement that needs it, so that statement is
        // already part of it.
        if (beginPending_) beginNow();
        return runNow(sql, params);
    }

    // Runs sql as it comes, a pending begin left pending.
    StepResult runNow(const std::string& sql, const std::vector<vb::Variant>& params) {
        // Does not test the connection; the callers do that first. The buffers stay in this scope
        // because the driver reads them during SQLExecDirect.
        Statement st(dbc_);
        setTimeout(st.h);
        std::vector<BoundValue> buffers;
        ValueRefs refs;
        for (const auto& p : params) refs.push_back(&p);
        bind(st.h, refs, buffers);
        // The total has to be taken before the execution, as complete() subtracts it from the one
        // afterwards.
        int64_t before = sqlite_ && mayChange(sql) ? totalChanges() : -1;
        SQLRETURN rc = SQLExecDirect(st.h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        return complete(st.h, rc, before);
    }

    // The SQLite ODBC driver's SQLPrepare lets a text its parser refuses
    // through (the fault shows at SQLExecute): an SQLite target's batch is
    // compiled in the process. A server compiles the batches it is handed.
    void checkBatch(const std::vector<SqlStep>& steps) override {
        if (!sqlite_) return;
        requireOpen();
        // The check gets this provider to work with, and what it runs here must not start the
        // transaction.
        outsidePendingBegin([&] { batchCheck_.check(*this, steps, sourceName_); });
    }

    // A statement compiled once and executed with changing parameters. It keeps a reference to its
    // provider and a handle on its connection, so it must be destroyed before the provider closes.
    // The command timeout is the one in force when it was prepared.
    class Prepared : public PreparedStatement {
    public:
        Prepared(OdbcProvider& owner, const std::string& sql) : owner_(owner), st_(owner.dbc_), sql_(sql) {
            owner_.setTimeout(st_.h);
            owner_.check(SQLPrepare(st_.h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS),
                         SQL_HANDLE_STMT, st_.h);
        }
        long execute(const ValueRefs& params) override {
            owner_.requireOpen();
            // Preparing leaves a pending begin alone; the first execution starts the transaction.
            if (owner_.beginPending_) owner_.beginNow();
            std::vector<BoundValue> buffers;
            // Drops the addresses bound by the previous execution, whose buffers no longer exist.
            SQLFreeStmt(st_.h, SQL_RESET_PARAMS);
            owner_.bind(st_.h, params, buffers);
            int64_t before = owner_.sqlite_ && owner_.mayChange(sql_) ? owner_.totalChanges() : -1;
            StepResult r = owner_.complete(st_.h, SQLExecute(st_.h), before);
            // Closes the cursor so that the handle can be executed again.
            SQLFreeStmt(st_.h, SQL_CLOSE);
            return r.changes;
        }

    private:
        OdbcProvider& owner_;
        Statement st_;
        std::string sql_;
    };

    std::unique_ptr<PreparedStatement> prepare(const std::string& sql) override {
        requireOpen();
        return std::make_unique<Prepared>(*this, sql);
    }

    // An SQLite target begins at the first statement as the embedded engine
    // does (see there): the manual mode starts with that statement.
    void begin() override {
        requireOpen();
        if (sqlite_) beginPending_ = true;
        else beginNow();
    }
    void beginNow() {
        // ODBC has no call to begin: with autocommit off, the next statement opens the
        // transaction. The flag is cleared after the check, so a begin that failed stays pending.
        check(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
              SQL_HANDLE_DBC, dbc_);
        beginPending_ = false;
    }
    void endTransaction(SQLSMALLINT how) {
        requireOpen();
        // Still pending means that no statement has started the transaction, so commit and
        // rollback alike just forget it.
        if (std::exchange(beginPending_, false)) return;
        check(SQLEndTran(SQL_HANDLE_DBC, dbc_, how), SQL_HANDLE_DBC, dbc_);
        // Autocommit returns only after SQLEndTran. Switching it on with a transaction open would
        // commit it, even on the way to a rollback.
        check(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0),
              SQL_HANDLE_DBC, dbc_);
    }
    void commit() override { endTransaction(SQL_COMMIT); }
    void rollback() override { endTransaction(SQL_ROLLBACK); }

    // Runs f with a pending begin left pending: what it reads is read
    // outside the transaction.
    template <class F>
    auto outsidePendingBegin(F&& f) -> decltype(f()) {
        // While the flag is cleared, a run() inside f does not call beginNow().
        return WithFlagCleared(beginPending_, std::forward<F>(f));
    }

    std::vector<ObjectInfo> objects() override {
        if (sqlite_) return outsidePendingBegin([&] { return SqliteObjects(*this); });
        requireOpen();
        Statement st(dbc_);
        check(SQLTables(st.h, nullptr, 0, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(const_cast<char*>("TABLE,VIEW")),
                        SQL_NTS),
              SQL_HANDLE_STMT, st.h);
        std::vector<ObjectInfo> out;
        // SQLTables gives the name in its third column and the kind in its fourth. The call has
        // been checked already, hence SQL_SUCCESS, and -1 says that no total of changes was taken.
        for (const auto& row : complete(st.h, SQL_SUCCESS, -1).data.rows)
            out.push_back({TextOf(row[2]), EqualNoCase(TextOf(row[3]), "VIEW")});
        return out;
    }

    std::vector<TableColumn> columns(const std::string& object) override {
        if (sqlite_) return outsidePendingBegin([&] { return SqliteColumns(*this, object); });
        requireOpen();
        Statement st(dbc_);
        check(SQLColumns(st.h, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(const_cast<char*>(object.c_str())),
                         SQL_NTS, nullptr, 0),
              SQL_HANDLE_STMT, st.h);
        std::vector<TableColumn> out;
        for (const auto& row : complete(st.h, SQL_SUCCESS, -1).data.rows) {
            // The size is put back into the type name: varchar with 50 gives varchar(50), decimal
            // with 10 and 2 gives decimal(10,2). A NULL size leaves the name bare.
            std::string type = TextOf(row[5]);
            std::string upper = Upper(type);
            if (upper.find("CHAR") != std::string::npos && !row[6].isNull()) type += "(" + TextOf(row[6]) + ")";
            if ((upper == "DECIMAL" || upper == "NUMERIC") && !row[6].isNull())
                type += "(" + TextOf(row[6]) + "," + TextOf(row[8]) + ")";
            // A nullable code of 0 means that the column refuses NULL. The key order starts at 0,
            // not part of the key, and is filled in from the primary key below.
            out.push_back({TextOf(row[3]), type, TextOf(row[10]) == "0", 0});
        }
        Statement keys(dbc_);
        check(SQLPrimaryKeys(keys.h, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(const_cast<char*>(object.c_str())),
                             SQL_NTS),
              SQL_HANDLE_STMT, keys.h);
        for (const auto& row : complete(keys.h, SQL_SUCCESS, -1).data.rows)
            for (auto& c : out)
                if (EqualNoCase(c.name, TextOf(row[3]))) c.keyOrder = static_cast<int>(row[4].toLong());
        return out;
    }

    std::vector<std::string> keyColumns(const std::string& object) override {
        if (sqlite_) return outsidePendingBegin([&] { return SqliteKeyColumns(*this, object); });
        // A server's view: the keys the installation recorded for it, if any.
        try {
            // An installation without this table makes the query fail; the failure is swallowed
            // and the primary key is used instead, as it is when the view has no row.
            auto rows = query("SELECT key_columns FROM ado_view_keys WHERE view_name = ?", {object}).rows;
            if (!rows.empty()) {
                std::vector<std::string> keys;
                std::string list = TextOf(rows[0][0]);
                // Splits at commas, trims blanks and tabs and skips empty names: " id , line,"
                // gives id and line. After a final comma, start equals the size, which substr()
                // still accepts.
                for (size_t start = 0; start <= list.size();) {
                    size_t comma = list.find(',', start);
                    std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                    size_t b = name.find_first_not_of(" \t"), e = name.find_last_not_of(" \t");
                    if (b != std::string::npos) keys.push_back(name.substr(b, e - b + 1));
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
                return keys;
            }
        } catch (const ProviderFailure&) {
        }
        // The map sorts by position in the key, which may differ from the order of the columns in
        // the table.
        std::map<int, std::string> ordered;
        for (const auto& c : columns(object))
            if (c.keyOrder > 0) ordered[c.keyOrder] = c.name;
        std::vector<std::string> keys;
        for (auto& [order, name] : ordered) keys.push_back(name);
        return keys;
    }

    vb::Variant storedForm(const vb::Variant& v) const override {
        // For a server, brings a value to the form fetch() gives on reading: integers and booleans
        // as 64-bit numbers, single precision as double, money as text with four decimals, Empty
        // as Null. Other values pass unchanged.
        if (sqlite_) return SqliteStoredForm(v);
        const auto& raw = v.raw();
        if (auto c = std::get_if<vb::Currency>(&raw)) return c->toText(4);
        if (auto b = std::get_if<bool>(&raw)) return static_cast<int64_t>(*b ? 1 : 0);
        if (auto x = std::get_if<int16_t>(&raw)) return static_cast<int64_t>(*x);
        if (auto x = std::get_if<int32_t>(&raw)) return static_cast<int64_t>(*x);
        if (auto x = std::get_if<uint8_t>(&raw)) return static_cast<int64_t>(*x);
        if (auto x = std::get_if<float>(&raw)) return static_cast<double>(*x);
        if (v.isEmpty()) return vb::Null;
        return v;
    }

    // An SQLite target tells its schema cookie; the others none.
    std::optional<int64_t> schemaVersion() override {
        if (!sqlite_) return std::nullopt;
        requireOpen();
        // runNow() keeps a pending begin pending, so asking for the version opens no transaction.
        const ResultData r = runNow("PRAGMA schema_version", {}).data;
        return r.rows.empty() ? std::nullopt : std::optional<int64_t>(r.rows[0][0].toLong());
    }

    void setTimeout(SQLHSTMT h) const {
        // ODBC takes 0 as no limit, and a negative setting is raised to it. The value is set per
        // statement handle, so a change reaches handles set up afterwards.
        SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(commandTimeout_, 0L))), 0);
    }
    void setCommandTimeout(long seconds) override { commandTimeout_ = seconds; }

    void attachDatabase(const std::string& name) override {
        if (!sqlite_) return;   // the server reaches its databases itself
        // A name that is already attached, in whatever case, needs nothing more.
        for (const auto& row : query("SELECT name FROM pragma_database_list", {}).rows)
            if (EqualNoCase(TextOf(row[0]), name)) return;
        auto path = source_.folder.empty() ? std::nullopt : DatabaseFile(source_.folder, name);
        if (!path) Fail(vb::err::MissingObject, 911, "42000", "Database '" + name + "' does not exist.", sourceName_);
        // The path can be bound as a parameter, but the schema name is an identifier and has to be
        // quoted into the text. The file is recorded once the attach has succeeded.
        run("ATTACH DATABASE ? AS " + dialect_->QuoteName(name), {*path});
        files_.push_back(*path);
    }

private:
    DataSource source_;
    std::unique_ptr<Dialect> dialect_;
    bool sqlite_ = false;
    bool beginPending_ = false;   // begin() ran; the manual mode starts with the next statement
    SQLHENV env_ = SQL_NULL_HENV;
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    bool connected_ = false;
    std::string database_;
    std::vector<std::string> files_;   // an SQLite target's: the main database's and each attached one's
    std::string sourceName_ = "Microsoft OLE DB Provider for SQL Server";
    long commandTimeout_ = 30;
    SqliteBatchCheck batchCheck_;
};

}  // namespace

std::unique_ptr<Provider> MakeOdbcProvider(const DataSource& source) { return std::make_unique<OdbcProvider>(source); }

}  // namespace ado::detail
