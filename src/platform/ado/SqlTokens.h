#pragma once
// A tokenizer for SQL Server statement text: keywords and names are matched
// as whole tokens, never inside quoted literals, names or comments.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ado::detail {

enum class Tok { Space, Comment, Word, QuotedName, String, Number, Param, Op, LParen, RParen, Comma, Semicolon, Dot };

struct Token {
    Tok kind;
    std::string text;     // as written; for String the literal with its quotes (N prefix dropped)
    int param = -1;       // ordinal of a "?" placeholder in the whole text
};

// A token read in place: its text is a view into the statement.
struct TokenView {
    Tok kind;
    std::string_view text;
    int param = -1;
};

// Unterminated literals and names run to the end of the text (the engine
// then reports the syntax error).
std::vector<Token> Tokenize(std::string_view sql);
// The same tokens as views into sql, into out (cleared first).
void TokenizeViews(std::string_view sql, std::vector<TokenView>& out);

// The index just past the block comment that opens at i ("/*"), read as
// the server reads it: a "/*" inside opens a comment nested in it, and each
// needs its own "*/". npos when it is left open.
size_t BlockCommentEnd(std::string_view sql, size_t i);
// How many comments a block comment token leaves open at the end of the
// text; 0 for one that is closed and for any other text.
int OpenComments(std::string_view comment);

// A UTF-8 byte-order mark: a text made of it and blanks has no statement.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What keeps a text from being run at all: nothing in it but blanks,
// byte-order marks, comments and ";", or a block comment (at any depth), a
// string literal or a quoted name ([x], "x" or `x`) left open (the tokens
// would run it to the end of the text and the statements before it would
// run). Read as the tokenizer reads the text.
enum class TextFault { None, NoStatement, OpenComment, OpenQuote };
TextFault FaultOfText(std::string_view sql);

// The text with the insides of its string literals left out ('' for each),
// into skeleton, and where each literal lies in the text (offset and length,
// quotes included), in order: texts of one skeleton tokenize alike but for
// the literals' values. Read as the tokenizer reads the text. False when it
// has no string literal.
bool Skeleton(std::string_view sql, std::string& skeleton, std::vector<std::pair<size_t, size_t>>& literals);
// FaultOfText, and in the same reading the skeleton of a text without a
// fault; skeleton and literals are left empty when the text has a fault or
// no string literal.
TextFault FaultAndSkeleton(std::string_view sql, std::string& skeleton, std::vector<std::pair<size_t, size_t>>& literals);

bool IsWord(const Token& t, std::string_view upperWord);
bool IsSpace(const Token& t);   // blank or comment
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
bool EqualNoCase(std::string_view a, std::string_view b);

// The value of a quoted name ([x], "x" or `x`) or a word, unquoted.
std::string NameOf(const Token& t);
// The text inside a string literal, quotes undoubled.
std::string StringValue(const Token& t);
std::string StringValue(const TokenView& t);
std::string QuoteString(std::string_view value);   // 'value' with quotes doubled

std::string Join(const std::vector<Token>& tokens);

// The literals (strings and numbers) a statement compares or assigns with
// "=" or "<>" after its WHERE or SET, at most 100, by position in tokens:
// values the statement could take bound instead. None for statements other
// than SELECT, UPDATE and DELETE, and for those with comments, numbered or
// named placeholders, or texts the tokens do not spell out (N'').
std::vector<size_t> ValueLiterals(std::string_view sql, const std::vector<Token>& tokens);
std::vector<size_t> ValueLiterals(std::string_view sql, const std::vector<TokenView>& tokens);

// For a statement that opens with SELECT (in the engine's dialect, TOP
// already rewritten): one entry per item of its first select list, the column name as written for an item that is a bare column
// reference (`x`, `[x]`, `t.x`) and "" for any other item (an expression, an
// item with an alias, a `*`). Empty for any other statement.
std::vector<std::string> WrittenColumnNames(std::string_view sql);

}  // namespace ado::detail
