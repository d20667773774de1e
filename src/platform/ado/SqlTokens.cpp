/*
 * Splits SQL text into tokens and answers questions about such text: its faults, its skeleton, the
 * column names it writes, the literals that may go as values. TokenizeViews does the splitting and
 * Tokenize copies its result; the functions on names, strings and value literals work on those
 * tokens. scanText and Skeleton build no tokens but jump from one character that may open a quote
 * or comment to the next. Both ways must agree on where a quoted run or a nested comment ends, or
 * a skeleton would cut the text elsewhere than the tokens do. Nothing is kept between calls except
 * constant tables.
 */
#include "ado/SqlTokens.h"

#include <algorithm>
#include <array>

namespace ado::detail {

namespace {

// The character classes of the C locale, whatever locale the process runs in.
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Setting bit 0x20 folds A-F onto a-f, so one range check serves both cases.
bool isHexDigit(unsigned char c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }
unsigned char upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Blanks, the characters that start a word and those that go on with one.
enum : unsigned char { kSpace = 1, kWordStart = 2, kWordChar = 4 };
// Worked out at compile time, so a class test is one lookup. Bytes from 0x80 up count as letters,
// which keeps a UTF-8 name in one word. "@" and "#" may start a word, while "$" and digits only go
// on with one: a$1 is a single word, but $1 is an operator and a number.
constexpr auto kClasses = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool start = letter || c == '_' || c == '@' || c == '#' || c >= 0x80;
        t[c] = static_cast<unsigned char>((c == ' ' || (c >= '\t' && c <= '\r') ? kSpace : 0) | (start ? kWordStart : 0) |
                                          (start || (c >= '0' && c <= '9') || c == '$' ? kWordChar : 0));
    }
    return t;
}();
bool isSpace(unsigned char c) { return kClasses[c] & kSpace; }
bool wordStart(unsigned char c) { return kClasses[c] & kWordStart; }
bool wordChar(unsigned char c) { return kClasses[c] & kWordChar; }

// Index just past a quoted run that starts at i (the opening quote) and ends
// at close, where a doubled close stands for itself.
size_t skipQuoted(std::string_view s, size_t i, char close) {
    // For 'it''s' the scan passes the doubled quote at 3 and 4 and returns 7. A run that is never
    // closed ends at the end of the text, so the result alone does not tell it from one closed by
    // the last character.
    size_t j = i + 1;
    while (j < s.size()) {
        if (s[j] == close) {
            if (j + 1 < s.size() && s[j + 1] == close) { j += 2; continue; }
            return j + 1;
        }
        ++j;
    }
    return s.size();
}

// Reads the block comment that opens at i ("/*"), the comments inside it
// nested: the index just past it, or npos with the number left open at the
// end of the text.
size_t scanBlockComment(std::string_view s, size_t i, int& open) {
    open = 0;
    while (i + 1 < s.size()) {
        if (s[i] == '/' && s[i + 1] == '*') {
            ++open;
            i += 2;
        } else if (s[i] == '*' && s[i + 1] == '/') {
            i += 2;
            if (--open == 0) return i;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

size_t BlockCommentEnd(std::string_view s, size_t i) {
    int open = 0;
    return scanBlockComment(s, i, open);
}

int OpenComments(std::string_view comment) {
    if (comment.substr(0, 2) != "/*") return 0;
    int open = 0;
    return scanBlockComment(comment, 0, open) == std::string_view::npos ? open : 0;
}

// One pass that picks the token's kind from its first character or two and then moves j to its
// end. The views point into s, so its characters must outlive out. Nothing is refused here: an
// unclosed quote or comment becomes a token that reaches the end of the text, and an unknown
// character becomes an Op.
void TokenizeViews(std::string_view s, std::vector<TokenView>& out) {
    out.clear();
    // A guess of one token per four bytes; if it is too low the vector merely grows.
    out.reserve(s.size() / 4 + 4);
    int params = 0;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t j = i + 1;
        // Where the token's text begins; it differs from i only for N'...', whose prefix is left
        // out.
        size_t from = i;
        Tok kind;
        if (isSpace(c)) {
            while (j < s.size() && isSpace(static_cast<unsigned char>(s[j]))) ++j;
            kind = Tok::Space;
        } else if (wordStart(c) && !((c == 'N' || c == 'n') && j < s.size() && s[j] == '\'')) {
            while (j < s.size() && wordChar(static_cast<unsigned char>(s[j]))) ++j;
            kind = Tok::Word;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (j < s.size() && s[j] != '\n') ++j;
            // The newline is left outside the comment and becomes part of the Space token that
            // follows.
            kind = Tok::Comment;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t e = BlockCommentEnd(s, i);
            j = e == std::string_view::npos ? s.size() : e;
            kind = Tok::Comment;
        } else if (c == '\'') {
            j = skipQuoted(s, i, '\'');
            kind = Tok::String;
        } else if (c == 'N' || c == 'n') {   // N'...': the literal without its prefix
            // The quote is at i + 1, so the scan starts there. The word branch above leaves N
            // alone just when a quote follows directly; in xN'a' the N has already gone into the
            // word xN.
            j = skipQuoted(s, i + 1, '\'');
            from = i + 1;
            kind = Tok::String;
        } else if (c == '[') {
            j = skipQuoted(s, i, ']');
            kind = Tok::QuotedName;
        } else if (c == '"' || c == '`') {
            j = skipQuoted(s, i, static_cast<char>(c));
            kind = Tok::QuotedName;
        } else if (isDigit(c) || (c == '.' && i + 1 < s.size() && isDigit(static_cast<unsigned char>(s[i + 1])))) {
            // A sign is not part of a number: -5 is an Op and a Number. Digits and dots are taken
            // as they come, so 1.2.3 is one token and its validity is not judged here.
            if (c == '0' && j < s.size() && (s[j] == 'x' || s[j] == 'X')) {
                ++j;
                while (j < s.size() && isHexDigit(static_cast<unsigned char>(s[j]))) ++j;
            } else {
                while (j < s.size() && (isDigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
                // The exponent is taken only if a digit follows it, after an optional sign. 1e+5
                // is one token, while 1else stays the number 1 and the word else.
                if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
                    size_t k = j + 1;
                    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
                    if (k < s.size() && isDigit(static_cast<unsigned char>(s[k]))) {
                        j = k;
                        while (j < s.size() && isDigit(static_cast<unsigned char>(s[j]))) ++j;
                    }
                }
            }
            kind = Tok::Number;
        } else if (c == '?') {
            kind = Tok::Param;
        } else if (c == '(') {
            kind = Tok::LParen;
        } else if (c == ')') {
            kind = Tok::RParen;
        } else if (c == ',') {
            kind = Tok::Comma;
        } else if (c == ';') {
            kind = Tok::Semicolon;
        } else if (c == '.') {
            kind = Tok::Dot;
        } else {
            kind = Tok::Op;
            // <> != >= <= !< !> ||
            if (j < s.size()) {
                // Only these pairs join. This lets a later comparison with "=" miss the "=" inside
                // ">=" or "!=".
                const char d = s[j];
                if ((c == '<' && (d == '>' || d == '=')) || (c == '!' && (d == '=' || d == '<' || d == '>')) ||
                    (c == '>' && d == '=') || (c == '|' && d == '|'))
                    j = i + 2;
            }
        }
        // Placeholders are numbered from 0 in the order they are written; other kinds carry -1. A
        // "?" within a quote or comment belongs to that token and is not counted.
        out.push_back({kind, std::string_view(s.data() + from, j - from), kind == Tok::Param ? params++ : -1});
        // j is past i in each branch, so the loop ends, and the tokens cover the text without
        // gaps, apart from the N prefixes.
        i = j;
    }
}

namespace {

// The characters that may open a comment, a quoted run or a byte-order
// mark: the only ones FaultOfText stops at once the text has a statement.
constexpr auto kOpeners = [] {
    std::array<bool, 256> t{};
    for (const char c : {'-', '/', '\'', '[', '"', '`', kByteOrderMark[0]}) t[static_cast<unsigned char>(c)] = true;
    return t;
}();

bool opener(char c) { return kOpeners[static_cast<unsigned char>(c)]; }

}  // namespace

namespace {

// FaultOfText; with a skeleton to fill, the text's skeleton too (as
// Skeleton gives it) while the text has no fault.
TextFault scanText(std::string_view s, std::string* skeleton, std::vector<std::pair<size_t, size_t>>* literals) {
    // Set by anything other than blanks, semicolons, comments and byte-order marks.
    bool statement = false;
    const size_t n = s.size();
    size_t copied = 0;   // s before this offset is in skeleton
    size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (!opener(c)) {
            if (!isSpace(static_cast<unsigned char>(c)) && c != ';') statement = true;
            ++i;
            // Once there is a statement, only an opener can still matter, so the rest is skipped
            // quickly. Until then each character has to be looked at, since blanks and ";" do not
            // count as one.
            if (statement)
                while (i < n && !opener(s[i])) ++i;
            continue;
        }
        const char d = i + 1 < n ? s[i + 1] : '\0';
        if (c == '-' && d == '-') {
            const size_t e = s.find('\n', i + 2);
            // A line comment may run to the end of the text without fault; whether a statement
            // came before it is decided after the loop.
            if (e == std::string_view::npos) break;
            i = e + 1;
        } else if (c == '/' && d == '*') {
            const size_t e = BlockCommentEnd(s, i);
            if (e == std::string_view::npos) return TextFault::OpenComment;
            i = e;
        } else if (c == kByteOrderMark[0] && s.substr(i, 3) == kByteOrderMark) {
            // Passed over like a blank, so a text holding only the mark has no statement.
            i += 3;
        } else if (c == '\'' || c == '[' || c == '"' || c == '`') {
            // A doubled close stands for itself, as in skipQuoted, which
            // cannot tell a run closed by the last character from an open one.
            const char close = c == '[' ? ']' : c;
            size_t j = i + 1;
            for (;;) {
                j = s.find(close, j);
                if (j == std::string_view::npos) return TextFault::OpenQuote;
                if (j + 1 < n && s[j + 1] == close) {
                    // Goes on behind the doubled pair. In 'a'' the search then finds no further
                    // close, which makes it an open quote.
                    j += 2;
                    continue;
                }
                break;
            }
            if (c == '\'' && skeleton) {
                // a='x' AND b='y''z' becomes a='' AND b='', with the literals (2, 3) and (12, 6)
                // as offset and length, quotes included. Quoted names and comments stay as
                // written, and so does the N before a literal.
                skeleton->append(s, copied, i - copied).append("''");
                literals->emplace_back(i, j + 1 - i);
                copied = j + 1;
            }
            statement = true;
            i = j + 1;
        } else {
            statement = true;   // a "-", "/" or lead byte that opens nothing
            ++i;
        }
    }
    if (!statement) return TextFault::NoStatement;
    // A text without literals gets no skeleton, which saves copying it.
    if (skeleton && !literals->empty()) skeleton->append(s, copied, std::string_view::npos);
    return TextFault::None;
}

}  // namespace

TextFault FaultOfText(std::string_view s) { return scanText(s, nullptr, nullptr); }

// Does both jobs in one reading. Both outputs are emptied first and stay filled only for a text
// without fault that has a literal; a fault late in the text would otherwise leave half a skeleton
// behind. Empty literals with TextFault::None mean there is nothing to replace.
TextFault FaultAndSkeleton(std::string_view s, std::string& skeleton, std::vector<std::pair<size_t, size_t>>& literals) {
    skeleton.clear();
    literals.clear();
    const TextFault fault = scanText(s, &skeleton, &literals);
    if (fault != TextFault::None || literals.empty()) {
        skeleton.clear();
        literals.clear();
    }
    return fault;
}

// Gives the same skeleton as FaultAndSkeleton for a text without fault, but does not look for
// faults: an unclosed quote or comment simply runs to the end. False, with both outputs empty,
// when the text has no string literal.
bool Skeleton(std::string_view s, std::string& skeleton, std::vector<std::pair<size_t, size_t>>& literals) {
    skeleton.clear();
    literals.clear();
    const size_t n = s.size();
    size_t copied = 0;   // s before this offset is in skeleton
    size_t i = 0;
    while (i < n) {
        while (i < n && !opener(s[i])) ++i;
        if (i >= n) break;
        const char c = s[i];
        const char d = i + 1 < n ? s[i + 1] : '\0';
        if (c == '-' && d == '-') {
            const size_t e = s.find('\n', i + 2);
            i = e == std::string_view::npos ? n : e;
        } else if (c == '/' && d == '*') {
            const size_t e = BlockCommentEnd(s, i);
            i = e == std::string_view::npos ? n : e;
        } else if (c == '\'' || c == '[' || c == '"' || c == '`') {
            const size_t e = skipQuoted(s, i, c == '[' ? ']' : c);
            if (c == '\'') {
                skeleton.append(s, copied, i - copied).append("''");
                literals.emplace_back(i, e - i);
                copied = e;
            }
            i = e;
        } else {
            ++i;
        }
    }
    if (literals.empty()) return false;
    skeleton.append(s, copied, std::string_view::npos);
    return true;
}

// The tokens own copies of their text, so they may outlive s and be rewritten, unlike the views.
std::vector<Token> Tokenize(std::string_view s) {
    std::vector<TokenView> views;
    TokenizeViews(s, views);
    std::vector<Token> out;
    out.reserve(views.size());
    for (const TokenView& v : views) out.push_back({v.kind, std::string(v.text), v.param});
    return out;
}

// Changes ASCII letters only. Bytes of UTF-8 characters pass through, so the length stays the
// same.
std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& ch : r) ch = static_cast<char>(upper(static_cast<unsigned char>(ch)));
    return r;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& ch : r) ch = static_cast<char>(lower(static_cast<unsigned char>(ch)));
    return r;
}

// Ignores case for ASCII letters only; accented letters in UTF-8 must match byte for byte.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A quoted name never matches, so a column written as [FROM] is not taken for the keyword.
bool IsWord(const Token& t, std::string_view upperWord) { return t.kind == Tok::Word && EqualNoCase(t.text, upperWord); }

bool IsSpace(const Token& t) { return t.kind == Tok::Space || t.kind == Tok::Comment; }

// The name without its quotes and with doubled closes made single: [a]]b] gives a]b. Tokens of
// other kinds come back as they are. If the closing quote is absent, as in [ab, the last character
// is kept.
std::string NameOf(const Token& t) {
    if (t.kind != Tok::QuotedName || t.text.size() < 2) return t.text;
    const char close = t.text[0] == '[' ? ']' : t.text[0];
    std::string r;
    size_t end = t.text.back() == close ? t.text.size() - 1 : t.text.size();
    for (size_t i = 1; i < end; ++i) {
        r += t.text[i];
        if (t.text[i] == close && i + 1 < end && t.text[i + 1] == close) ++i;
    }
    return r;
}

namespace {

std::string stringValue(std::string_view text) {
    // An unclosed literal has no last quote to drop. The min calls below keep the range valid for
    // a text that is empty or a lone quote.
    size_t end = text.size() >= 2 && text.back() == '\'' ? text.size() - 1 : text.size();
    std::string_view inside = text.substr(std::min<size_t>(1, end), end - std::min<size_t>(1, end));
    // Without an inner quote there is nothing to undouble, so the text is copied in one go.
    if (inside.find('\'') == std::string_view::npos) return std::string(inside);
    std::string r;
    for (size_t i = 0; i < inside.size(); ++i) {
        r += inside[i];
        if (inside[i] == '\'' && i + 1 < inside.size() && inside[i + 1] == '\'') ++i;
    }
    return r;
}

}  // namespace

std::string StringValue(const Token& t) { return stringValue(t.text); }
std::string StringValue(const TokenView& t) { return stringValue(t.text); }

// The reverse of StringValue: it's becomes 'it''s'. No N prefix is added.
std::string QuoteString(std::string_view value) {
    std::string r = "'";
    for (char ch : value) {
        r += ch;
        if (ch == '\'') r += '\'';
    }
    return r + "'";
}

// Puts the text back together, though not always byte for byte: N prefixes are gone, and 1FROM, a
// number and a word, comes out as 1 FROM.
std::string Join(const std::vector<Token>& tokens) {
    std::string r;
    for (const auto& t : tokens) {
        // Rewritten tokens can meet where the text had a quote between
        // words ('x'WHERE): keep them apart.
        if (!r.empty() && !t.text.empty() && wordChar(static_cast<unsigned char>(r.back())) &&
            wordChar(static_cast<unsigned char>(t.text.front())))
            r += ' ';
        r += t.text;
    }
    return r;
}

// One entry for each item of the first select list, empty where the item is not a plain column.
// SELECT t.a, b+1, f(c, d) FROM t gives "a", "", "". An alias makes its item empty too, because a
// AS b is no dotted name. A text that does not begin with SELECT gives no entries at all.
std::vector<std::string> WrittenColumnNames(std::string_view sql) {
    std::vector<Token> tokens;
    for (Token& t : Tokenize(sql))
        if (!IsSpace(t)) tokens.push_back(std::move(t));
    size_t i = 0;
    if (i >= tokens.size() || !IsWord(tokens[i], "SELECT")) return {};
    ++i;
    if (i < tokens.size() && (IsWord(tokens[i], "DISTINCT") || IsWord(tokens[i], "ALL"))) ++i;
    auto isName = [](const Token& t) { return t.kind == Tok::QuotedName || t.kind == Tok::Word; };
    std::vector<std::string> names;
    // Points into tokens, which must not change from here on.
    std::vector<const Token*> item;
    auto close = [&] {
        // name (. name)*
        bool bare = !item.empty() && item.size() % 2 == 1;
        for (size_t k = 0; bare && k < item.size(); ++k)
            bare = k % 2 == 0 ? isName(*item[k]) : item[k]->kind == Tok::Dot;
        names.push_back(bare ? NameOf(*item.back()) : std::string());
        item.clear();
    };
    int depth = 0;
    for (; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Tok::LParen) ++depth;
        if (t.kind == Tok::RParen) --depth;
        // A comma or FROM inside parentheses belongs to a call or a subquery and does not end the
        // item.
        if (depth == 0) {
            if (t.kind == Tok::Comma) {
                close();
                continue;
            }
            if (t.kind == Tok::Semicolon || IsWord(t, "FROM")) break;
        }
        item.push_back(&t);
    }
    // The last item has no comma behind it, so it is closed here.
    close();
    return names;
}

namespace {

bool isSpaceKind(Tok k) { return k == Tok::Space || k == Tok::Comment; }
template <class T>
bool isWord(const T& t, std::string_view upperWord) {
    return t.kind == Tok::Word && t.text.size() == upperWord.size() && EqualNoCase(t.text, upperWord);
}

// Finds the literals that can be replaced by bound values, as indexes into tokens. In SELECT a
// FROM t WHERE b = 'x' AND c > 5 only 'x' qualifies, at index 14, since 5 does not follow "=" or
// "<>". An empty result means either that none qualifies or that the text as a whole is unsuited.
template <class T>
std::vector<size_t> valueLiterals(std::string_view sql, const std::vector<T>& tokens) {
    std::vector<size_t> found;
    size_t length = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const T& t = tokens[i];
        length += t.text.size();
        if (t.kind == Tok::Comment) return {};
        // "?NNN" numbers its value: the order of the values would not tell.
        if (t.kind == Tok::Param && (t.text != "?" || (i + 1 < tokens.size() && (tokens[i + 1].kind == Tok::Number ||
                                                                                  tokens[i + 1].kind == Tok::Word))))
            return {};
        if (t.kind == Tok::Op && (t.text == "@" || t.text == ":" || t.text == "$")) return {};
    }
    if (length != sql.size()) return {};  // an N'' literal: its prefix is not in the tokens
    size_t first = 0;
    while (first < tokens.size() && isSpaceKind(tokens[first].kind)) ++first;
    // Only statements that begin with one of these three words are considered; INSERT, or a query
    // that opens with WITH, yields nothing.
    if (first == tokens.size() ||
        !(isWord(tokens[first], "SELECT") || isWord(tokens[first], "UPDATE") || isWord(tokens[first], "DELETE")))
        return {};
    int depth = 0;
    // Set by the first WHERE or SET outside parentheses and never reset, so literals in a select
    // list stay in the text. After that, depth no longer matters: the 1 in WHERE (a = 1) is taken.
    bool active = false;
    // The last token that is not blank. A literal must come straight after the operator, so = -5
    // is left alone because "-" stands between.
    const T* previous = nullptr;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const T& t = tokens[i];
        if (t.kind == Tok::LParen) ++depth;
        else if (t.kind == Tok::RParen) --depth;
        else if (depth == 0 && (isWord(t, "WHERE") || isWord(t, "SET"))) active = true;
        else if (active && previous && previous->kind == Tok::Op && (previous->text == "=" || previous->text == "<>") &&
                 (t.kind == Tok::String || t.kind == Tok::Number) && found.size() < 100)
            found.push_back(i);
        if (!isSpaceKind(t.kind)) previous = &t;
    }
    return found;
}

}  // namespace

std::vector<size_t> ValueLiterals(std::string_view sql, const std::vector<Token>& tokens) { return valueLiterals(sql, tokens); }
std::vector<size_t> ValueLiterals(std::string_view sql, const std::vector<TokenView>& tokens) {
    return valueLiterals(sql, tokens);
}

}  // namespace ado::detail
