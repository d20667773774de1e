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

//
// "CI_AI", its accent-insensitive twin for statements that ask for one
// (SQL Server's *_CI_AI collations): the same rule, and a letter of those
// ranges with an accent, cedilla, tilde, ring, caron ... compares as its
// base letter ('Canción' = 'cancion', 'Ñ' = 'n'). Letters without a base
// letter (ß, æ, ø, đ, ł ...) stay themselves. No stored index uses it.
//
// SQL Server's LIKE follows CI_AS too: case does not count, accents do,
// the text's trailing blanks do not (the pattern's do), and a list range
// such as [a-c] takes the code points between its ends once case is
// folded.

#include <string>
#include <string_view>

struct sqlite3;

namespace ado {

inline constexpr const char* kCollationName = "CI_AS";
inline constexpr const char* kAccentInsensitiveCollationName = "CI_AI";

// Negative, zero or positive as a sorts before, equal to or after b.
int CompareCiAs(std::string_view a, std::string_view b) noexcept;
int CompareCiAi(std::string_view a, std::string_view b) noexcept;

// text LIKE pattern [ESCAPE escape] as SQL Server answers it under CI_AS.
// escape is one character or empty.
bool LikeCiAs(std::string_view text, std::string_view pattern, std::string_view escape = {});

// Registers CI_AS, CI_AI and SQL Server's LIKE (replacing SQLite's like()
// function) on an open connection; returns SQLite's result code (SQLITE_OK
// on success).
int RegisterCiAs(sqlite3* db) noexcept;

}  // namespace ado
