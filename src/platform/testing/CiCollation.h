#pragma once
// The collation "CI_AS" that every text column of the schema names: texts are
// equal when they differ only in letter case or in trailing blanks, as the
// suite's server compares them.
//
// Exact rule (indexes built with it must agree with every other registration):
// remove trailing U+0020 blanks from both texts; fold A-Z to a-z and the
// two-byte UTF-8 capitals U+00C0..U+00DE (except U+00D7) to their small forms
// (second byte + 0x20); compare the folded bytes as unsigned; a proper prefix
// sorts first. Accents stay significant.

#include <string_view>

struct sqlite3;

namespace testing_support {

inline constexpr const char* kCollationName = "CI_AS";

// Negative, zero or positive as a sorts before, equal to or after b.
int CompareCiAs(std::string_view a, std::string_view b) noexcept;

// Registers CI_AS on the connection; throws std::runtime_error on failure.
void RegisterCiAs(sqlite3* db);

}  // namespace testing_support
