// The embedded engine: SQLite files, one per database, in the data source's
// folder. Every connection gets the "CI_AS" collation and foreign keys on.

#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <filesystem>
#include <list>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "ado/Collation.h"
#include "ado/Provider.h"
#include "ado/SqlTokens.h"
#include "ado/SqliteSupport.h"
#include "ado/Types.h"
#include "ado/Values.h"
#include "runtime/Errors.h"

namespace ado::detail {

namespace {

class SqliteProvider;

// SQLite counts no rows for a statement on a view that its INSTEAD OF
// trigger carries out; the rows the triggers changed tell whether any
// matched.
long changedRows(sqlite3* db, long totalBefore) {
    long delta = sqlite3_total_changes(db) - totalBefore;
    if (delta <= 0) return 0;
    long direct = sqlite3_changes(db);
    return direct > 0 ? direct : delta;
}

// The value literals of the statement (see ValueLiterals) become bound
// values, so the per-row statements that differ only in them share one
// compiled statement; the values already bound to its "?" placeholders keep
// their places among them. The select list is left alone (its text names
// the columns). False when nothing was taken.
// The statement as the engine runs it: its text and, in order, where each
// bound value comes from (a caller's placeholder or a taken literal).
struct Parameterized {
    std::string shape;
    size_t params = 0;                 // the caller's placeholders
    std::vector<int> slots;            // >= 0: the caller's value; < 0: literals[-1 - slot]
    std::vector<vb::Variant> literals;

    std::vector<vb::Variant> values(const std::vector<vb::Variant>& given) const {
        std::vector<vb::Variant> v;
        v.reserve(slots.size());
        for (int slot : slots) v.push_back(slot >= 0 ? given[static_cast<size_t>(slot)] : literals[static_cast<size_t>(-1 - slot)]);
        return v;
    }
};

bool Parameterize(const std::string& sql, size_t params, Parameterized& out) {
    const std::vector<Token> tokens = Tokenize(sql);
    const std::vector<size_t> literals = ValueLiterals(sql, tokens);
    if (literals.empty()) return false;
    size_t placeholders = 0;
    for (const Token& t : tokens)
        if (t.kind == Tok::Param) ++placeholders;
    if (placeholders != params) return false;
    out.params = params;
    out.shape.clear();
    out.shape.reserve(sql.size());
    out.slots.clear();
    out.literals.clear();
    size_t next = 0;
    int nextParam = 0;
    auto takeLiteral = [&](vb::Variant v) {
        out.literals.push_back(std::move(v));
        out.slots.push_back(-static_cast<int>(out.literals.size()));
        return true;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        bool take = false;
        if (t.kind == Tok::Param) {
            out.slots.push_back(nextParam++);
        } else if (next < literals.size() && literals[next] == i) {
            ++next;
            if (t.kind == Tok::String) {
                take = takeLiteral(vb::Variant(StringValue(t)));
            } else if (!t.text.empty() && t.text.find_first_of("xX") == std::string::npos) {
                const char* b = t.text.data();
                const char* e = b + t.text.size();
                if (t.text.find_first_of(".eE") == std::string::npos) {
                    int64_t n = 0;
                    auto r = std::from_chars(b, e, n);
                    if (r.ec == std::errc() && r.ptr == e) take = takeLiteral(vb::Variant(n));
                } else {
                    double d = 0;
                    auto r = std::from_chars(b, e, d);
                    if (r.ec == std::errc() && r.ptr == e) take = takeLiteral(vb::Variant(d));
                }
            }
        }
        out.shape += take ? std::string("?") : t.text;
    }
    return !out.literals.empty();
}

class SqliteProvider : public Provider {
public:
    explicit SqliteProvider(DateOrder order) : dialect_(Dialect::Create("sqlite", order)) {}
    ~SqliteProvider() override { close(); }

    void open(const OpenRequest& r) override {
        source_ = r.target.kind == ConnectionTarget::Kind::Jet ? "Microsoft JET Database Engine"
                  : r.target.kind == ConnectionTarget::Kind::Oracle ? "OraOLEDB"
                                                                    : "Microsoft OLE DB Provider for SQL Server";
        folder_ = r.source.folder;
        std::optional<std::string> path;
        if (r.target.kind == ConnectionTarget::Kind::Jet) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(r.target.database, ec)) path = r.target.database;
            if (!path)
                Fail(vb::err::Unspecified, 0, "3024", "Could not find file '" + r.target.database + "'.", source_);
            folder_ = std::filesystem::path(*path).parent_path().string();
        } else {
            path = DatabaseFile(folder_, r.target.database);
            if (!path)
                Fail(vb::err::Unspecified, native::CannotOpenDatabase, "42000",
                     "Cannot open database \"" + r.target.database + "\" requested by the login. The login failed.",
                     source_);
        }
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path->c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = db ? sqlite3_errmsg(db) : "cannot open";
            sqlite3_close_v2(db);
            Fail(vb::err::Unspecified, native::CannotOpenDatabase, "3051", message, source_);
        }
        db_ = db;
        files_ = {*path};
        sqlite3_extended_result_codes(db_, 1);
        RegisterCiAs(db_);
        setCommandTimeout(r.commandTimeout);
        // Reading the schema proves the file is a database.
        try {
            exec("PRAGMA foreign_keys = ON");
            exec("SELECT count(*) FROM sqlite_master");
        } catch (const ProviderFailure& f) {
            close();
            // A journal this account cannot undo says so in its own words.
            if (!f.errors().empty() && f.errors()[0].NativeError() == native::LogUnavailable) throw;
            Fail(vb::err::Unspecified, native::CannotOpenDatabase, "3051",
                 "Cannot open database \"" + r.target.database + "\": " + f.errors()[0].Description(), source_);
        }
        clearLeftoverJournal("main", *path);
        database_ = std::filesystem::path(*path).stem().string();
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file_) != SQLITE_OK) file_ = nullptr;
    }

    // A journal that a killed run left where this account can roll it back
    // and remove it. A hot one is rolled back and removed as the lock is
    // taken; what is left never reached the file. Every read passes over
    // it while it blocks each account that cannot read it, and only a
    // write opens it: one that changes nothing, rolled back, and the engine
    // removes it. The write lock is taken without waiting; one held by
    // another connection means a writer whose journal that is, which its
    // end removes.
    void clearLeftoverJournal(const std::string& schema, const std::string& file) {
        if (!ClearableJournal(file) || !sqlite3_get_autocommit(db_)) return;
        sqlite3_busy_timeout(db_, 0);
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
            std::string version = "PRAGMA \"";
            for (char c : schema) version += c == '"' ? std::string(2, c) : std::string(1, c);
            version += "\".user_version";
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db_, version.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW) {
                const std::string same = version + " = " + std::to_string(sqlite3_column_int64(stmt, 0));
                sqlite3_finalize(stmt);
                stmt = nullptr;
                sqlite3_exec(db_, same.c_str(), nullptr, nullptr, nullptr);
            }
            sqlite3_finalize(stmt);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        setCommandTimeout(commandTimeout_);
    }

    void close() override {
        beginPending_ = false;
        forget();
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        file_ = nullptr;
        files_.clear();
    }

    const Dialect& dialect() const override { return *dialect_; }
    std::string database() const override { return database_; }
    std::string sourceName() const override { return source_; }

    [[noreturn]] void failWith(int rc) const {
        int primary = rc & 0xFF;
        // What a journal this account cannot roll back or remove makes the
        // engine say: not a lost link, which no reconnection would mend.
        if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || rc == SQLITE_READONLY_ROLLBACK ||
            rc == SQLITE_READONLY_CANTINIT || rc == SQLITE_READONLY_RECOVERY)
            for (const std::string& file : files_)
                if (std::optional<Error> e = LeftoverJournalError(file, source_, true)) throw ProviderFailure({*e});
        throw ProviderFailure({SqliteError(primary, sqlite3_errmsg(db_), source_)});
    }

    sqlite3_stmt* compile(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
        if (rc != SQLITE_OK) failWith(rc);
        // A text that compiles to nothing (blank, a comment, one led by a
        // NUL) has no statement to bind or step.
        if (!stmt)
            Fail(vb::err::SyntaxError, native::Syntax, "42000", "Incorrect syntax: the text holds no statement.",
                 source_);
        return stmt;
    }

    template <class Values, class Get>
    void bind(sqlite3_stmt* stmt, const Values& params, Get get) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        int n = sqlite3_bind_parameter_count(stmt);
        for (int i = 0; i < n && static_cast<size_t>(i) < params.size(); ++i) bindOne(stmt, i + 1, get(params[i]));
    }

    static void bindOne(sqlite3_stmt* stmt, int index, const vb::Variant& v) {
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, vb::NullValue>)
                    sqlite3_bind_null(stmt, index);
                else if constexpr (std::is_same_v<T, bool>)
                    sqlite3_bind_int64(stmt, index, x ? 1 : 0);
                else if constexpr (std::is_integral_v<T>)
                    sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(x));
                else if constexpr (std::is_floating_point_v<T>)
                    sqlite3_bind_double(stmt, index, static_cast<double>(x));
                else if constexpr (std::is_same_v<T, vb::Currency>)
                    sqlite3_bind_double(stmt, index, x.toDouble());
                else if constexpr (std::is_same_v<T, vb::DateTime>) {
                    std::string iso = x.toIso();
                    sqlite3_bind_text(stmt, index, iso.c_str(), static_cast<int>(iso.size()), SQLITE_TRANSIENT);
                } else if constexpr (std::is_same_v<T, std::string>)
                    // The values outlive the statement's run: no copy needed.
                    sqlite3_bind_text(stmt, index, x.data(), static_cast<int>(x.size()), SQLITE_STATIC);
            },
            v.raw());
    }

    // The value of column i of the current row, added to row as the engine
    // stores it. The column's value is read once (the connection is used
    // by one thread at a time).
    static void appendValue(NativeRow& row, sqlite3_stmt* stmt, int i) {
        sqlite3_value* v = sqlite3_column_value(stmt, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_value_int64(v))); break;
        case SQLITE_FLOAT: row.emplace_back(sqlite3_value_double(v)); break;
        case SQLITE_NULL: row.emplace_back(vb::Null); break;
        default: {
            auto text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            row.emplace_back(std::string(text ? text : "", static_cast<size_t>(sqlite3_value_bytes(v))));
        }
        }
    }

    // Steps stmt to its end; rows when it has columns.
    StepResult stepAll(sqlite3_stmt* stmt) {
        StepResult result;
        long before = sqlite3_total_changes(db_);
        // Columns are read after the first step: a statement compiled before
        // another connection changed the schema is compiled again there.
        int rc = sqlite3_step(stmt);
        int columns = sqlite3_column_count(stmt);
        result.hasRows = columns > 0;
        const Described& described = describe(stmt);
        const std::vector<bool>& declared = described.declared;
        result.data.columns = described.columns;
        try {
            for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
                NativeRow row;
                row.reserve(columns);
                for (int i = 0; i < columns; ++i) appendValue(row, stmt, i);
                result.data.rows.push_back(std::move(row));
            }
        } catch (...) {
            // Rows that cannot be kept: a statement left half read would hold its read lock.
            sqlite3_reset(stmt);
            throw;
        }
        if (rc != SQLITE_DONE) {
            sqlite3_reset(stmt);
            failWith(rc);
        }
        for (int i = 0; i < columns; ++i)
            if (!declared[i]) InferType(result.data.columns.edit(i), result.data.rows, i);
        result.changes = changedRows(db_, before);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return result;
    }

    // The columns of a statement's result, worked out once per compilation
    // (the engine compiles a statement again when the schema changed).
    struct Described {
        int compilations = -1;
        Columns columns;
        std::vector<bool> declared;
    };

    const Described& describe(sqlite3_stmt* stmt) {
        Described& d = described_[stmt];
        const int compilations = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (d.compilations == compilations) return d;
        const int columns = sqlite3_column_count(stmt);
        std::vector<ColumnMeta> metas;
        metas.reserve(columns);
        d.declared.assign(columns, false);
        // The engine names a plain column by its declaration; the server by
        // the select list as written, which is what the program shows.
        const char* text = columns > 0 ? sqlite3_sql(stmt) : nullptr;
        const std::vector<std::string> written = text ? WrittenColumnNames(text) : std::vector<std::string>();
        for (int i = 0; i < columns; ++i) {
            ColumnMeta meta;
            meta.name = sqlite3_column_name(stmt, i);
            const char* decl = sqlite3_column_decltype(stmt, i);
            d.declared[i] = decl && TypeFromDeclaration(decl, meta);
            if (const char* t = sqlite3_column_table_name(stmt, i)) meta.baseTable = t;
            if (const char* c = sqlite3_column_origin_name(stmt, i)) {
                meta.baseColumn = c;
                if (written.size() == static_cast<size_t>(columns) && EqualNoCase(written[i], meta.name))
                    meta.name = written[i];
            }
            metas.push_back(std::move(meta));
        }
        d.columns = Columns(std::move(metas));
        d.compilations = compilations;
        return d;
    }

    void forget() {
        for (auto& entry : used_) sqlite3_finalize(entry.stmt);
        used_.clear();
        cache_.clear();
        described_.clear();
    }

    // The compiled statement of a text, kept among the most recently used.
    sqlite3_stmt* cached(const std::string& sql) {
        if (sqlite3_stmt* stmt = lookup(sql)) return stmt;
        sqlite3_stmt* stmt = compile(sql);
        if (used_.size() >= kCachedStatements) {
            Entry& oldest = used_.back();
            cache_.erase(oldest.text);
            described_.erase(oldest.stmt);
            sqlite3_finalize(oldest.stmt);
            used_.pop_back();
        }
        used_.push_front(Entry{sql, stmt});
        cache_.emplace(used_.front().text, used_.begin());
        return stmt;
    }

    sqlite3_stmt* lookup(const std::string& sql) {
        auto it = cache_.find(sql);
        if (it == cache_.end()) return nullptr;
        if (it->second != used_.begin()) used_.splice(used_.begin(), used_, it->second);
        return it->second->stmt;
    }

    StepResult run(const std::string& sql, const std::vector<vb::Variant>& params) override {
        requireOpen();
        if (beginPending_) beginNow();
        return runNow(sql, params);
    }

    // Runs sql as it comes, in or out of a transaction, a pending BEGIN
    // left pending.
    StepResult runNow(const std::string& sql, const std::vector<vb::Variant>& params) {
        // A text run before as it stands (it had no literal to take) skips
        // the look for literals.
        if (sqlite3_stmt* stmt = lookup(sql)) {
            bind(stmt, params, [](const vb::Variant& v) -> const vb::Variant& { return v; });
            return stepAll(stmt);
        }
        // A text whose literals were taken before is not read again.
        if (auto known = parameterized_.find(sql); known != parameterized_.end() && known->second.params == params.size()) {
            sqlite3_stmt* stmt = nullptr;
            try {
                stmt = cached(known->second.shape);
            } catch (const ProviderFailure&) {
            }
            if (stmt) {
                // Bound texts are not copied: the values live until the step.
                const std::vector<vb::Variant> values = known->second.values(params);
                bind(stmt, values, [](const vb::Variant& v) -> const vb::Variant& { return v; });
                return stepAll(stmt);
            }
        }
        Parameterized plan;
        if (Parameterize(sql, params.size(), plan)) {
            sqlite3_stmt* stmt = nullptr;
            try {
                stmt = cached(plan.shape);
            } catch (const ProviderFailure&) {
                // The statement as written reports its own fault below.
            }
            if (stmt) {
                const std::vector<vb::Variant> values = plan.values(params);
                if (parameterized_.size() >= kParameterizedTexts) parameterized_.clear();
                parameterized_.insert_or_assign(sql, std::move(plan));
                bind(stmt, values, [](const vb::Variant& v) -> const vb::Variant& { return v; });
                return stepAll(stmt);
            }
        }
        sqlite3_stmt* stmt = cached(sql);
        bind(stmt, params, [](const vb::Variant& v) -> const vb::Variant& { return v; });
        return stepAll(stmt);
    }

    void checkBatch(const std::vector<SqlStep>& steps) override {
        requireOpen();
        outsidePendingBegin([&] { batchCheck_.check(*this, steps, source_); });
    }

    void exec(const std::string& sql) { run(sql, {}); }

    class Prepared : public PreparedStatement {
    public:
        Prepared(SqliteProvider& owner, sqlite3_stmt* stmt) : owner_(owner), stmt_(stmt) {}
        ~Prepared() override { sqlite3_finalize(stmt_); }
        long execute(const ValueRefs& params) override {
            owner_.requireOpen();
            if (owner_.beginPending_) owner_.beginNow();
            owner_.bind(stmt_, params, [](const vb::Variant* v) -> const vb::Variant& { return *v; });
            long before = sqlite3_total_changes(owner_.db_);
            int rc;
            while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                sqlite3_reset(stmt_);
                owner_.failWith(rc);
            }
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
            return changedRows(owner_.db_, before);
        }

    private:
        SqliteProvider& owner_;
        sqlite3_stmt* stmt_;
    };

    std::unique_ptr<PreparedStatement> prepare(const std::string& sql) override {
        requireOpen();
        return std::make_unique<Prepared>(*this, compile(sql));
    }

    // A deferred transaction takes no lock until its first statement, so
    // BEGIN goes with that statement: what is read of the schema before it
    // is read outside the transaction and leaves no read lock behind. A
    // deferred transaction that holds one cannot wait for the write lock:
    // the engine refuses its first write at once when another connection
    // holds it.
    void begin() override {
        requireOpen();
        beginPending_ = true;
    }
    void beginNow() {
        runNow("BEGIN", {});
        beginPending_ = false;
    }
    bool beginForWriting() override {
        beginPending_ = false;
        exec("BEGIN IMMEDIATE");
        return true;
    }
    void commit() override {
        if (std::exchange(beginPending_, false)) return;
        exec("COMMIT");
    }
    void rollback() override {
        beginPending_ = false;
        if (db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    }

    // Runs f with a pending begin left pending: what it reads is read
    // outside the transaction.
    template <class F>
    auto outsidePendingBegin(F&& f) -> decltype(f()) {
        return WithFlagCleared(beginPending_, std::forward<F>(f));
    }

    std::vector<ObjectInfo> objects() override {
        return outsidePendingBegin([&] { return SqliteObjects(*this); });
    }
    std::vector<TableColumn> columns(const std::string& object) override {
        return outsidePendingBegin([&] { return SqliteColumns(*this, object); });
    }
    std::vector<std::string> keyColumns(const std::string& object) override {
        return outsidePendingBegin([&] { return SqliteKeyColumns(*this, object); });
    }
    vb::Variant storedForm(const vb::Variant& v) const override { return SqliteStoredForm(v); }

    // The schema cookie in the file's header (bytes 40 to 43), read without
    // a lock, which a statement would take and release before every batch.
    // Another connection's commit writes the header; a file kept with a
    // write-ahead log (format 2 at bytes 18 and 19) has its latest header in
    // the log, so the engine is asked there.
    std::optional<int64_t> schemaVersion() override {
        requireOpen();
        // With the write lock held no other connection changes the file, and
        // the engine's copy of the header is current: asked there, the look
        // costs no read of the file.
        if (sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE) {
            sqlite3_stmt* stmt = cached("PRAGMA schema_version");
            const int rc = sqlite3_step(stmt);
            const std::optional<int64_t> version =
                rc == SQLITE_ROW ? std::optional<int64_t>(sqlite3_column_int64(stmt, 0)) : std::nullopt;
            sqlite3_reset(stmt);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) failWith(rc);
            return version;
        }
        if (file_ && file_->pMethods) {
            unsigned char h[26] = {};   // bytes 18 to 43; a file never written reads as zeros
            const int rc = file_->pMethods->xRead(file_, h, sizeof h, 18);
            if ((rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ) && h[0] != 2 && h[1] != 2)
                return static_cast<int64_t>(uint32_t{h[22]} << 24 | uint32_t{h[23]} << 16 | uint32_t{h[24]} << 8 | h[25]);
        }
        const StepResult r = runNow("PRAGMA schema_version", {});
        return r.data.rows.empty() ? std::nullopt : std::optional<int64_t>(r.data.rows[0][0].toLong());
    }

    void setCommandTimeout(long seconds) override {
        commandTimeout_ = seconds;
        if (db_) sqlite3_busy_timeout(db_, seconds <= 0 ? INT_MAX : static_cast<int>(std::min(seconds, 2000000L) * 1000));
    }

    void attachDatabase(const std::string& name) override {
        requireOpen();
        for (const auto& row : run("SELECT name FROM pragma_database_list", {}).data.rows)
            if (EqualNoCase(TextOf(row[0]), name)) return;
        auto path = DatabaseFile(folder_, name);
        if (!path)
            Fail(vb::err::MissingObject, 911, "42000", "Database '" + name + "' does not exist.", source_);
        run("ATTACH DATABASE ? AS " + dialect_->QuoteName(name), {*path});
        files_.push_back(*path);
        clearLeftoverJournal(name, *path);
    }

    std::optional<int64_t> lastInsertId() override { return db_ ? std::optional<int64_t>(sqlite3_last_insert_rowid(db_)) : std::nullopt; }

    void requireOpen() const {
        if (!db_) throw ProviderFailure({LostConnectionError(source_)});
    }

private:
    sqlite3* db_ = nullptr;
    bool beginPending_ = false;      // begin() ran; BEGIN goes with the next statement
    long commandTimeout_ = 0;        // seconds, as last set
    sqlite3_file* file_ = nullptr;   // the main database's, owned by the engine
    std::unique_ptr<Dialect> dialect_;
    std::string database_;
    std::string folder_;
    std::vector<std::string> files_;   // of the main database and of each one attached
    std::string source_ = "Microsoft OLE DB Provider for SQL Server";
    static constexpr size_t kCachedStatements = 128;
    static constexpr size_t kParameterizedTexts = 256;
    std::unordered_map<std::string, Parameterized> parameterized_;   // by the text as given
    struct Entry {
        std::string text;
        sqlite3_stmt* stmt;
    };
    std::list<Entry> used_;   // the most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> cache_;   // by text, into used_
    std::unordered_map<sqlite3_stmt*, Described> described_;   // of the statements in used_
    SqliteBatchCheck batchCheck_;
};

}  // namespace

std::unique_ptr<Provider> MakeSqliteProvider(DateOrder order) { return std::make_unique<SqliteProvider>(order); }

}  // namespace ado::detail
