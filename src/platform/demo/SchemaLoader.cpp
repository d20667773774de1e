/*
 * Creates SQLite databases from folders of SQL files and applies further SQL to existing ones. The
 * public functions only gather an ordered list of files; RunFiles then opens the database,
 * registers the collation and runs the whole list in one transaction, with RunFile stepping
 * through the statements of each file. Errors travel as exceptions: RunFiles closes the
 * connection, which undoes the open transaction, and BuildDatabase also deletes the file it was
 * making.
 */
#include "demo/SchemaLoader.h"

#include "ado/Collation.h"
#include "runtime/Files.h"
#include "trust/Trust.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace demo_data {

namespace fs = std::filesystem;

namespace {

// directory_iterator gives no fixed order, so the sort is what makes files run in name order.
// Subfolders are not entered. A missing folder throws, which is why callers test for it first.
std::vector<fs::path> SqlFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".sql") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The start of the statement proper, past the comments that precede it.
const char* SkipBlanksAndComments(const char* p, const char* end) {
    // Each pass drops one blank or one whole comment, so mixed runs of both are skipped: from
    // "\n-- x\nINSERT" it stops at the I.
    while (p < end) {
        if (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') {
            ++p;
        } else if (p + 1 < end && p[0] == '-' && p[1] == '-') {
            while (p < end && *p != '\n') ++p;
        } else if (p + 1 < end && p[0] == '/' && p[1] == '*') {
            p += 2;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) ++p;
            // A block comment that is never closed ends the skipping at end, so p does not run
            // past it.
            p = p + 1 < end ? p + 2 : end;
        } else {
            break;
        }
    }
    return p;
}

// Runs the file statement by statement so that a failure names its line.
void RunFile(sqlite3* db, const fs::path& file) {
    const std::string text = ReadText(file);
    const char* begin = text.c_str();
    const char* next = begin;
    // Each prepare compiles one statement and sets tail just past it, which is where the next
    // round starts. A stretch of blanks or comments alone compiles to a null statement with
    // SQLITE_OK and is passed over.
    while (*next != '\0') {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        const char* start = next;
        int rc = sqlite3_prepare_v2(db, start, -1, &statement, &tail);
        if (rc == SQLITE_OK && statement != nullptr) {
            // Rows are discarded; stepping to the end is what carries the statement out.
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        // Copied before finalize, since later calls on the connection may change or free the text
        // that sqlite3_errmsg returns.
        std::string message = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK) {
            // The statement's text begins right after the previous one and so includes the line
            // breaks between them. Skipping these makes the count point at the statement itself:
            // with three line breaks before it, the line is 4.
            start = SkipBlanksAndComments(start, tail);
            const auto line = 1 + std::count(begin, start, '\n');
            throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + message);
        }
        next = tail;
    }
}

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The text belongs to SQLite and has to be freed with sqlite3_free, so it is copied before
        // the throw.
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// The side files must go with the database: SQLite could take a leftover journal or WAL for one
// belonging to the new file of the same name. Errors are ignored because these files are often
// absent.
void RemoveDatabaseFiles(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(fs::path(file.string() + "-journal"), ec);
    fs::remove(fs::path(file.string() + "-wal"), ec);
    fs::remove(fs::path(file.string() + "-shm"), ec);
}

// Opens (or creates) the database with CI_AS registered and runs the files in
// one transaction.
void RunFiles(const fs::path& file, const std::vector<fs::path>& files, bool create) {
    sqlite3* db = nullptr;
    // Without the create flag a missing database makes the open fail, where SQLite would otherwise
    // start an empty one.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    // A database made here is the user's alone (its journal takes its mode);
    // a FIFO under its name is refused, not waited on.
    if (create) {
        const int fd = vb::RegularOnly(trust::OpenOwnFile(file.string(), O_WRONLY | O_NONBLOCK));
        if (fd < 0) throw std::runtime_error("cannot create " + file.string() + ": " + std::strerror(errno));
        ::close(fd);
    }
    try {
        // A failed open can still hand back a connection, which supplies the message and is closed
        // in the catch block. A null db is harmless there, as closing null does nothing.
        if (sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string() + ": " +
                                     (db ? sqlite3_errmsg(db) : "out of memory"));
        // Comes before the files run, since SQLite refuses to compare or index with a collation it
        // does not know.
        if (const int rc = ado::RegisterCiAs(db); rc != SQLITE_OK)
            throw std::runtime_error(std::string("cannot register collation CI_AS: ") + sqlite3_errstr(rc));
        // One transaction spans all files, so they must not contain BEGIN or COMMIT of their own:
        // SQLite rejects a nested BEGIN, and an early COMMIT would make the last one fail.
        Exec(db, "BEGIN");
        for (const auto& sql : files) RunFile(db, sql);
        Exec(db, "COMMIT");
        // When sqlite3_close fails the connection stays open, so the catch block can still close
        // it.
        if (sqlite3_close(db) != SQLITE_OK) throw std::runtime_error("cannot close " + file.string());
    } catch (...) {
        sqlite3_close_v2(db);  // an open transaction is rolled back
        throw;
    }
}

}  // namespace

// The order of the names is the order in which the folders run. The throw covers a value outside
// the enumeration.
std::vector<std::string> SchemaFolders(DatabaseKind kind) {
    switch (kind) {
    case DatabaseKind::Main: return {"pos", "main"};
    case DatabaseKind::PointOfSale: return {"pos"};
    case DatabaseKind::Statistics: return {"stats"};
    }
    throw std::invalid_argument("unknown database kind");
}

// Demo files are gathered in a second pass, so all tables exist before the first row goes in. For
// the folders pos and main the order is pos, main, demo/pos, demo/main.
void BuildDatabase(const fs::path& file, const fs::path& schemaDir, const std::vector<std::string>& folders,
                   bool withDemo) {
    std::vector<fs::path> files;
    for (const auto& folder : folders) {
        const fs::path dir = schemaDir / folder;
        if (!fs::is_directory(dir)) throw std::runtime_error("no schema folder " + dir.string());
        auto found = SqlFilesIn(dir);
        files.insert(files.end(), found.begin(), found.end());
    }
    if (withDemo) {
        for (const auto& folder : folders) {
            const fs::path dir = schemaDir / "demo" / folder;
            if (!fs::is_directory(dir)) continue;
            auto found = SqlFilesIn(dir);
            files.insert(files.end(), found.begin(), found.end());
        }
    }

    // Done only after all files have been gathered, so a missing schema folder throws while the
    // old database is still in place.
    RemoveDatabaseFiles(file);
    try {
        RunFiles(file, files, true);
    } catch (...) {
        RemoveDatabaseFiles(file);
        throw;
    }
}

void ApplySqlFile(const fs::path& database, const fs::path& sqlFile) {
    if (!fs::is_regular_file(database)) throw std::runtime_error("no database " + database.string());
    RunFiles(database, {sqlFile}, false);
}

void ApplyDemoVariant(const fs::path& database, const fs::path& schemaDir, const std::string& variant,
                      DatabaseKind kind) {
    if (!fs::is_regular_file(database)) throw std::runtime_error("no database " + database.string());
    // A variant with no folder at all is an error, while one that lacks a folder for this kind is
    // merely skipped below. If nothing is found, RunFiles commits an empty transaction.
    if (!fs::is_directory(schemaDir / "demo" / variant))
        throw std::runtime_error("no demo variant " + (schemaDir / "demo" / variant).string());
    std::vector<fs::path> files;
    for (const auto& folder : SchemaFolders(kind)) {
        const fs::path dir = schemaDir / "demo" / variant / folder;
        if (!fs::is_directory(dir)) continue;
        auto found = SqlFilesIn(dir);
        files.insert(files.end(), found.begin(), found.end());
    }
    RunFiles(database, files, false);
}

void BuildDatabase(const fs::path& file, const fs::path& schemaDir, DatabaseKind kind, bool withDemo) {
    BuildDatabase(file, schemaDir, SchemaFolders(kind), withDemo);
}

}  // namespace demo_data
