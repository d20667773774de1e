/*
 * Turns the engine's result codes and message texts into Errors that carry a number, a native
 * number, a state and a text in the server's wording. SqliteError tests the message before the
 * code and hands constraint failures to constraintError. LeftoverJournalError and ClearableJournal
 * both judge a journal beside the database through clearingOf: one explains a journal this account
 * cannot undo, the other returns the path of one it can. DatabaseFile finds the file behind a
 * database name. No state is kept between calls.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ado/Provider.h"
#include "ado/SqlTokens.h"
#include "ado/SqliteSupport.h"
#include "ado/Types.h"
#include "runtime/Errors.h"
#include "trust/Trust.h"

namespace ado::detail {

namespace {

// SQLite's primary result codes, so this file needs no engine header.
constexpr int kError = 1, kBusy = 5, kLocked = 6, kReadOnly = 8, kIoErr = 10, kCorrupt = 11, kFull = 13,
              kCantOpen = 14, kConstraint = 19, kMismatch = 20, kNotADb = 26;

bool has(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// The rest of the line that follows the first marker, or an empty string when the marker is
// missing. With "failed: ", the text "UNIQUE constraint failed: t.id" gives "t.id".
std::string after(const std::string& s, const char* marker) {
    size_t p = s.find(marker);
    if (p == std::string::npos) return {};
    std::string r = s.substr(p + std::char_traits<char>::length(marker));
    size_t e = r.find_first_of("\r\n");
    return e == std::string::npos ? r : r.substr(0, e);
}

// The first matching text wins, so the order of the tests is part of the result. The kind of
// constraint is read from the message alone, since the caller passes no finer code.
Error constraintError(const std::string& m, const std::string& source) {
    if (has(m, "UNIQUE constraint failed") || has(m, "PRIMARY KEY"))
        return MakeError(vb::err::IntegrityViolation, native::DuplicateKey, "23000",
                         "Violation of PRIMARY KEY or UNIQUE KEY constraint. Cannot insert duplicate key (" +
                             after(m, "failed: ") + ").",
                         source);
    if (has(m, "NOT NULL constraint failed"))
        return MakeError(vb::err::IntegrityViolation, native::NullNotAllowed, "23000",
                         "Cannot insert the value NULL into column '" + after(m, "failed: ") +
                             "'; column does not allow nulls.",
                         source);
    if (has(m, "FOREIGN KEY constraint failed"))
        return MakeError(vb::err::IntegrityViolation, native::ForeignKey, "23000",
                         "The statement conflicted with a FOREIGN KEY constraint.", source);
    // Length checks are the CHECK constraints on length(col) <= n, or named "len...".
    if (has(m, "truncated") || (has(m, "CHECK constraint failed") && Lower(after(m, "failed: ")).rfind("len", 0) == 0))
        return MakeError(err::DataOverflow, native::Truncation, "22001", "String or binary data would be truncated.",
                         source);
    // Must stay below the length test, which takes the CHECK failures whose name starts with
    // "len"; here they would turn into integrity violations.
    if (has(m, "CHECK constraint failed"))
        return MakeError(vb::err::IntegrityViolation, native::ForeignKey, "23000",
                         "The statement conflicted with a CHECK constraint (" + after(m, "failed: ") + ").", source);
    // A trigger's RAISE(ABORT, 'NNNN: text') names the server number itself.
    size_t digits = 0;
    while (digits < m.size() && std::isdigit(static_cast<unsigned char>(m[digits]))) ++digits;
    // Both the digits and the colon are required: "547: in use" gives native 547 and the text "in
    // use", while "12 rows left" falls through to the last return. A trigger text holding an
    // earlier marker, such as "truncated", has already been answered above.
    if (digits > 0 && digits < m.size() && m[digits] == ':') {
        long native = std::atol(m.substr(0, digits).c_str());
        std::string text = m.substr(digits + 1);
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        // A number raised by a trigger gets the same outer number as the engine's own failure of
        // that kind, so handlers that test it treat both alike. Other numbers become a syntax
        // error.
        long number = native == native::DuplicateKey || native == native::ForeignKey || native == native::NullNotAllowed
                          ? vb::err::IntegrityViolation
                      : native == native::Truncation ? err::DataOverflow
                                                     : vb::err::SyntaxError;
        return MakeError(number, native, "42000", text, source);
    }
    // A RAISE text with no leading number ends here and keeps its wording.
    return MakeError(vb::err::SyntaxError, 50000, "42000", m, source);
}

}  // namespace

// Expects a primary code: the cases compare whole values, so an extended one such as 261 would
// miss kBusy, while 261 & 0xFF = 5 finds it. The provider's failWith masks it before calling.
Error SqliteError(int code, const std::string& m, const std::string& source) {
    // Both halves count: a trigger's RAISE has the constraint code but its own wording, and the
    // wording alone is enough when the code is another.
    if (code == kConstraint || has(m, "constraint failed")) return constraintError(m, source);
    // Missing objects and bad syntax arrive under the engine's general error code, so only the
    // text tells them apart; that is why these tests precede the switch.
    if (has(m, "no such table") || has(m, "no such view"))
        return MakeError(vb::err::MissingObject, native::InvalidObject, "42S02",
                         "Invalid object name '" + after(m, ": ") + "'.", source);
    if (has(m, "no such column"))
        return MakeError(vb::err::SyntaxError, native::InvalidColumn, "42S22",
                         "Invalid column name '" + after(m, ": ") + "'.", source);
    if (has(m, "no such function"))
        return MakeError(vb::err::SyntaxError, native::UnknownFunction, "42000",
                         std::string("'").append(after(m, ": ")).append("' is not a recognized built-in function name."), source);
    if (has(m, "parser stack overflow"))
        return ServerError(native::NestedTooDeeply, kNestedTooDeeply, "42000", source);
    if (has(m, "syntax error") || has(m, "incomplete input") || has(m, "unrecognized token"))
        return MakeError(vb::err::SyntaxError, native::Syntax, "42000", "Incorrect syntax (" + m + ").", source);
    switch (code) {
    case kBusy:
    case kLocked:
        return MakeError(err::Timeout, native::LockTimeout, "HYT00", "Lock request time out period exceeded.", source);
    // These read as a lost link, so failWith first asks LeftoverJournalError whether a journal is
    // the real cause.
    case kIoErr:
    case kCantOpen:
        return LostConnectionError(source);
    case kReadOnly:
        return MakeError(vb::err::Unspecified, 3906, "42000",
                         "Failed to update database because the database is read-only.", source);
    case kFull:
        return MakeError(vb::err::Unspecified, 1105, "42000", "Could not allocate space (" + m + ").", source);
    case kCorrupt:
    case kNotADb:
        return MakeError(vb::err::Unspecified, 0, "HY000", m, source);
    case kMismatch:
        return MakeError(vb::err::SyntaxError, 245, "22018", "Conversion failed (" + m + ").", source);
    case kError:
    default:
        return MakeError(vb::err::SyntaxError, 0, "42000", m, source);
    }
}

namespace {

// What keeps this process from rolling back a journal (reading and writing
// it) and then removing it from its folder: a sticky folder lets only the
// journal's owner, the folder's and an administrator remove it.
struct Clearing {
    // All start true, which is the answer clearingOf returns unchanged for the administrator.
    bool readable = true, writable = true, removable = true;
    bool possible() const { return readable && writable && removable; }
    // What this account cannot do, as the message says it.
    std::string refused() const {
        // Reading is named before writing, and removal is added to either: unreadable and not
        // removable gives "leerlo ni borrarlo". Meaningful only when possible() is false, since
        // the fallback is "borrarlo".
        const char* journal = !readable ? "leerlo" : !writable ? "escribirlo" : nullptr;
        if (!journal) return "borrarlo";
        return removable ? journal : std::string(journal) + " ni borrarlo";
    }
};

Clearing clearingOf(const std::string& journal, const struct stat& st) {
    Clearing c;
    const uid_t me = ::geteuid();
    if (me == 0) return c;
    // AT_EACCESS tests the effective account, the one that opens files; without it the real
    // account would be tested.
    c.readable = ::faccessat(AT_FDCWD, journal.c_str(), R_OK, AT_EACCESS) == 0;
    c.writable = ::faccessat(AT_FDCWD, journal.c_str(), W_OK, AT_EACCESS) == 0;
    std::string folder = std::filesystem::path(journal).parent_path().string();
    // A bare file name has an empty parent path, which stat would reject, so the current folder
    // stands in.
    if (folder.empty()) folder = ".";
    struct stat f {};
    // Removing a file depends on its folder, not on the file's own mode. In a folder of mode 1777
    // owned by root, account 1001 passes the write test but cannot remove a journal of account
    // 1000. A folder that cannot be examined counts as not removable, and f is read only after
    // stat succeeds.
    c.removable = ::stat(folder.c_str(), &f) == 0 && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 &&
                  (!(f.st_mode & S_ISVTX) || st.st_uid == me || f.st_uid == me);
    return c;
}

}  // namespace

// Reports the first journal this account cannot clear; nullopt means there is none or that it can
// clear those found. openingClears changes only the wording of the advice.
std::optional<Error> LeftoverJournalError(const std::string& database, const std::string& source, bool openingClears) {
    for (const char* suffix : {"-journal", "-wal"}) {
        const std::string journal = database + suffix;
        struct stat st {};
        if (::lstat(journal.c_str(), &st) != 0) continue;
        const Clearing clearing = clearingOf(journal, st);
        if (clearing.possible()) continue;
        const std::string owner = trust::AccountName(st.st_uid);
        // Reading does not clear a journal whose transaction never reached
        // the file (its header is still zero): the engine passes over it for
        // whoever can read it. A write opens it and its end removes it; the
        // administrator's is rolled back, so it changes nothing, and needs
        // no collation (VACUUM needs CI_AS, which the shell lacks).
        const std::string byOwner =
            openingClears ? " cuando el programa abre esa base con su cuenta (la principal, al entrar; la de un punto "
                            "de venta o del grupo, al replicarle un cambio) o al escribir en ella"
                          : " al escribir en la base con su cuenta";
        return MakeError(vb::err::SyntaxError, native::LogUnavailable, "HY000",
                         "No se puede deshacer el diario " + journal + " que dejó una ejecución interrumpida de " +
                             owner + ": esta cuenta no puede " + clearing.refused() + ". Lo borra " + owner + byOwner +
                             ", o un administrador al escribir en ella con una escritura que no cambia nada: sqlite3 " +
                             trust::ShellQuoted(database) +
                             " 'BEGIN; PRAGMA user_version = 0; ROLLBACK'. Leer la base no siempre lo borra, y "
                             "borrarlo a mano puede dañar la base.",
                         source);
    }
    return std::nullopt;
}

// Looks only at the rollback journal, not the "-wal" file. As lstat does not follow links, a
// symbolic link fails the regular file test.
std::optional<std::string> ClearableJournal(const std::string& database) {
    const std::string journal = database + "-journal";
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !clearingOf(journal, st).possible())
        return std::nullopt;
    return journal;
}

std::optional<std::string> DatabaseFile(const std::string& folder, const std::string& name) {
    // Keeps the name a single component, so the result cannot leave the folder.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") return std::nullopt;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exact = fs::path(folder) / (name + ".db");
    if (fs::is_regular_file(exact, ec)) return exact.string();
    std::string wanted = Lower(name + ".db");
    // Reached when the exact spelling is absent: "Ventas" also finds "VENTAS.DB". If several files
    // differ only in case, the first one listed wins, and that order is unspecified. A folder that
    // cannot be read ends the loop and gives nullopt instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (std::error_code kind; it->is_regular_file(kind) && Lower(it->path().filename().string()) == wanted) return it->path().string();
    return std::nullopt;
}

}  // namespace ado::detail
