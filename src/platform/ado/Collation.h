#pragma once
// "CI_AS", the text comparison of SQL Server's default collation, which
// every text column of the SQLite databases names. SQLite keeps its indexes
// in the order of this function, so every connection to those files (the
// embedded provider, the SQLite ODBC driver through the loadable module
// var_sqlite_ci, the test fixtures, the sqlite3 shell) registers this one;
// another comparison on the same file corrupts its indexes.
//
// The rule, on UTF-8 text:
// * trailing U+0020 blanks do not count ('abc' = 'ABC  '); leading and
//   inner blanks and other trailing white space do;
// * case does not count: A-Z, the Latin-1 capitals U+00C0..U+00DE (but
//   U+00D7, the multiplication sign) and the Latin Extended-A capitals
//   compare as their small letters, U+0178 as U+00FF; U+0130 and U+0131
//   (dotted and dotless I) have no partner of the same accent and stay;
// * accents count ('canción' > 'cancion');
// * otherwise code points compare by value and a proper prefix sorts first.
//   A byte that does not start a well-formed UTF-8 sequence compares as a
//   value above every code point, so malformed texts never equal others.

#include <string_view>

struct sqlite3;

namespace ado {

inline constexpr const char* kCollationName = "CI_AS";

// Negative, zero or positive as a sorts before, equal to or after b.
int CompareCiAs(std::string_view a, std::string_view b) noexcept;

// Registers CI_AS on an open connection; returns SQLite's result code
// (SQLITE_OK on success).
int RegisterCiAs(sqlite3* db) noexcept;

}  // namespace ado
