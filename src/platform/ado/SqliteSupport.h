#pragma once
// Pieces of the SQLite targets shared by the embedded provider and the ODBC
// provider when its target is an SQLite database.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ado/Errors.h"
#include "ado/Provider.h"

struct sqlite3;

namespace ado::detail {

// The schema of an SQLite database read through any provider that speaks
// to it: tables and views, declared columns, and key columns -- a view's
// from ado_view_keys(view_name, key_columns "A, B"), a table's from its
// primary key or else its first unique index.
std::vector<ObjectInfo> SqliteObjects(Provider& p);
std::vector<TableColumn> SqliteColumns(Provider& p, const std::string& object);
std::vector<std::string> SqliteKeyColumns(Provider& p, const std::string& object);
// A typed value as SQLite keeps it: numbers as int64/double, money as
// double, dates as ISO text.
vb::Variant SqliteStoredForm(const vb::Variant& v);

// Runs f with `flag` cleared and gives it back its value after, also when f
// throws: a transaction whose BEGIN waits for its first statement reads the
// schema outside it.
template <class F>
auto WithFlagCleared(bool& flag, F&& f) -> decltype(f()) {
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{flag, std::exchange(flag, false)};
    return f();
}

// The server's words for a statement nested deeper than it can parse
// (native error 191): the translation's refusal and the engine's own
// "parser stack overflow" both say them.
inline constexpr const char* kNestedTooDeeply =
    "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.";

// An SQLite failure numbered as SQL Server would number it, decided by the
// result code when known (-1 otherwise) and the message:
// UNIQUE/PRIMARY KEY 2627, FOREIGN KEY and CHECK 547, NOT NULL 515, a CHECK
// whose expression or name begins with "len" (length(col) <= n, len_col) or
// a trigger's "String or binary data would be truncated." 8152, "no such table" 208, "no such column" 207, syntax 102, busy 1222,
// I/O failures as a lost link (11), a parser stack overflow 191. A trigger's RAISE message "NNNN: text"
// gives the native number NNNN.
Error SqliteError(int primaryCode, const std::string& message, const std::string& source);

// The server compiles a batch whole before it runs any of it; this is that
// compilation for an SQLite target, whatever connection runs its steps.
// Each step, untaken IF branches included, is compiled on a scratch
// in-memory database that copies the target's schema: the main database's
// objects and each attached database's, read through the target's own
// connection and copied again only when a schema version or the attached
// set changed (from an image the process keeps when it copied the same
// definitions lately). A step that changes the schema and compiles is also
// carried out on the copy, so the steps after it see its names; the copy
// goes back to the target's schema at the end. What the server leaves for
// the run is left for it: a name that does not exist yet (a table or a
// column a step before creates, or another connection), one that exists
// already (the CREATE an IF NOT EXISTS guards), and what kind of object a
// name is.
class SqliteBatchCheck {
public:
    SqliteBatchCheck() = default;
    ~SqliteBatchCheck();
    SqliteBatchCheck(const SqliteBatchCheck&) = delete;
    SqliteBatchCheck& operator=(const SqliteBatchCheck&) = delete;

    // Throws the first fault the compilation of the steps finds, numbered
    // by SqliteError; target reads the schema (outside a transaction that
    // has not begun yet, so it keeps no lock).
    void check(Provider& target, const std::vector<SqlStep>& steps, const std::string& source);

private:
    // False without a scratch database: the steps then report their own
    // faults as they run.
    bool copySchema(Provider& target);
    void compile(const std::vector<SqlStep>& steps, const std::string& source);
    void forget();

    sqlite3* db_ = nullptr;
    // The databases the copy holds, with their schema versions, as the target listed them.
    std::vector<std::pair<std::string, std::string>> copied_;
};

// A run killed inside a transaction leaves its journal beside the database
// (<file>-journal, or the write-ahead <file>-wal). One whose header the run
// wrote (its changes had reached the file) is hot: the next connection
// rolls it back and removes it before it reads. One whose header is still
// zero is passed over by whoever can read it and stays until a write opens
// it. Where this process cannot read or write the journal, SQLite takes it
// for hot and fails every read; where it cannot remove it (another
// account's in a sticky folder, or in a folder it may not write), the
// rollback of a hot one or the write that ends by removing it fails; each
// with an I/O or open failure. The error that says so, naming the journal,
// its owner and who clears it how (native 9001, "the log is not available",
// not a lost link, which a reconnection cannot mend); nullopt when no such
// journal is there.
// openingClears: the provider's own opening clears a journal its account
// can clear (the embedded engine's; the ODBC driver's does not).
std::optional<Error> LeftoverJournalError(const std::string& databaseFile, const std::string& source,
                                          bool openingClears);

// The <file>-journal beside the database when there is one this process
// can roll back and remove; nullopt otherwise.
std::optional<std::string> ClearableJournal(const std::string& databaseFile);

// The file of database name in folder (<folder>/<name>.db, the name's case
// ignored); nullopt when it does not exist or the name is not a plain name.
std::optional<std::string> DatabaseFile(const std::string& folder, const std::string& name);

}  // namespace ado::detail
