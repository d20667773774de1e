#pragma once
// Pieces of the SQL Server -> SQLite translation shared by its two files.

#include <optional>
#include <string>
#include <vector>

#include "ado/Dialect.h"
#include "ado/SqlTokens.h"

namespace ado::detail {

using Tokens = std::vector<Token>;

// Index of the ")" matching the "(" at open, or end when unmatched.
size_t MatchParen(const Tokens& t, size_t open, size_t end);
// Next token at or after i that is not blank or comment; end when none.
size_t NextSignificant(const Tokens& t, size_t i, size_t end);

// A SQL Server date text ('20240131', '2024-01-31 10:00', '31/01/2024',
// '31/01/24' with the server's two-digit year cut-off, '10:30' on the base
// date, '' as the base date) as 'yyyy-mm-dd hh:mm:ss'; nullopt when it is
// not one.
std::optional<std::string> IsoDateText(const std::string& text, DateOrder order);

// Rewrites the expressions of one statement: functions, TOP, "+" on text,
// date literals. The placeholders keep their ordinals. With collate, text
// literals and placeholders carry the database's collation.
Tokens RewriteStatement(const Tokens& statement, const SchemaHints& hints, DateOrder order, bool collate);

}  // namespace ado::detail
