// The tokenizer's pieces, as tokens and as views read in place, and the
// value literals a statement's shape is made from.

#include <gtest/gtest.h>

#include "ado/SqlTokens.h"

using ado::detail::Tok;

namespace {

// A kind with no case here comes out as '?', a kind letter no expected string uses, so a token
// kind added later shows up as a mismatch.
char Letter(Tok k) {
    switch (k) {
    case Tok::Space: return 's';
    case Tok::Comment: return 'c';
    case Tok::Word: return 'w';
    case Tok::QuotedName: return 'q';
    case Tok::String: return 't';
    case Tok::Number: return 'n';
    case Tok::Param: return 'p';
    case Tok::Op: return 'o';
    case Tok::LParen: return '(';
    case Tok::RParen: return ')';
    case Tok::Comma: return ',';
    case Tok::Semicolon: return ';';
    case Tok::Dot: return '.';
    }
    return '?';
}

// "kind|text" per token, "/" between them.
std::string Spelled(std::string_view sql) {
    std::string out;
    for (const auto& t : ado::detail::Tokenize(sql)) {
        // Neither separator is escaped, so the text of a token may hold them too: the operator of
        // "s||t" is spelled "o|||", its kind, one bar, then its own two.
        out += (out.empty() ? "" : "/") + std::string(1, Letter(t.kind)) + "|" + t.text;
        // A placeholder's index follows its text, counted from zero: "?;?" gives "p|?0" and
        // "p|?1".
        if (t.kind == Tok::Param) out += std::to_string(t.param);
    }
    return out;
}

}  // namespace

TEST(SqlTokensTest, TokensAsWrittenAndAsViews) {
    // The rows pin the edges between tokens: "2e" is the number 2 and the word e while "3.4.5"
    // stays one number, comments nest, an unclosed quote or comment runs to the end of the text,
    // and the N before a quoted string is not part of its token.
    const struct {
        const char* sql;
        const char* tokens;
    } cases[] = {
        {"SELECT a<>b,c!=d", "w|SELECT/s| /w|a/o|<>/w|b/,|,/w|c/o|!=/w|d"},
        {"x>=1 AND y<=2 OR z!<3 OR v!>4 OR s||t", "w|x/o|>=/n|1/s| /w|AND/s| /w|y/o|<=/n|2/s| /w|OR/s| /w|z/o|!</n|3/s| /w|OR/s| /w|v/o|!>/n|4/s| /w|OR/s| /w|s/o|||/w|t"},
        {"a=b<c>d!e|f", "w|a/o|=/w|b/o|</w|c/o|>/w|d/o|!/w|e/o||/w|f"},
        {"<", "o|<"},
        {"N'año' + n'x''y' + Nombre + 'O''Hara'", "t|'año'/s| /o|+/s| /t|'x''y'/s| /o|+/s| /w|Nombre/s| /o|+/s| /t|'O''Hara'"},
        {"[a]]b].\"c\"\"d\" -- fin\n/* uno */?;?", "q|[a]]b]/.|./q|\"c\"\"d\"/s| /c|-- fin/s|\n/c|/* uno *//p|?0/;|;/p|?1"},
        {"0x1F 1.5e+3 .5 2e 3.4.5", "n|0x1F/s| /n|1.5e+3/s| /n|.5/s| /n|2/w|e/s| /n|3.4.5"},
        {"@p #t _x $y año\t\r\n(1)", "w|@p/s| /w|#t/s| /w|_x/s| /o|$/w|y/s| /w|año/s|\t\r\n/(|(/n|1/)|)"},
        {"/* a /* b */ c */x/*/**/", "c|/* a /* b */ c *//w|x/c|/*/**/"},
        {"/**//* a /* b", "c|/**//c|/* a /* b"},
        {"`a``b`.`c", "q|`a``b`/.|./q|`c"},
        {"'sin fin", "t|'sin fin"},
        {"'a--b'[c'd]'e/*'", "t|'a--b'/q|[c'd]/t|'e/*'"},
        {"N", "w|N"},
        {"N'", "t|'"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Spelled(c.sql), c.tokens) << c.sql;
        // The leftover entry proves that the call replaces what the vector held; appending would
        // break the size check below.
        std::vector<ado::detail::TokenView> views{{Tok::Op, "stale", 9}};
        ado::detail::TokenizeViews(c.sql, views);
        const auto tokens = ado::detail::Tokenize(c.sql);
        // This has to stop the test, since the loop indexes both lists by the size of the views.
        ASSERT_EQ(views.size(), tokens.size()) << c.sql;
        for (size_t i = 0; i < views.size(); ++i) {
            EXPECT_EQ(views[i].kind, tokens[i].kind) << c.sql;
            EXPECT_EQ(views[i].text, tokens[i].text) << c.sql;
            EXPECT_EQ(views[i].param, tokens[i].param) << c.sql;
            EXPECT_EQ(ado::detail::StringValue(views[i]), ado::detail::StringValue(tokens[i])) << c.sql;
        }
        EXPECT_EQ(ado::detail::ValueLiterals(c.sql, views), ado::detail::ValueLiterals(c.sql, tokens)) << c.sql;
        // The skeleton leaves out the insides of the string tokens, found where they lie.
        const std::string_view sql = c.sql;
        std::string expected;
        std::vector<std::pair<size_t, size_t>> strings;
        size_t copied = 0;
        for (const auto& v : views) {
            if (v.kind != Tok::String) continue;
            // Views point into c.sql itself, so subtracting the pointers gives the offset of the
            // literal. For "N'" the string starts at 1 with length 1, and the expected skeleton is
            // "N''": the N stays and even an unclosed literal becomes an empty pair.
            const size_t at = static_cast<size_t>(v.text.data() - c.sql);
            strings.emplace_back(at, v.text.size());
            expected.append(sql.substr(copied, at - copied)).append("''");
            copied = at + v.text.size();
        }
        // The tail after the last literal, or the whole text when there was none.
        expected.append(sql.substr(copied));
        std::string skeleton = "stale";
        std::vector<std::pair<size_t, size_t>> literals{{9, 9}};
        // The result tells whether the text holds a string. The list must be emptied even when it
        // does not, but the skeleton is compared only when it does.
        EXPECT_EQ(ado::detail::Skeleton(sql, skeleton, literals), !strings.empty()) << c.sql;
        EXPECT_EQ(literals, strings) << c.sql;
        if (!strings.empty()) {
            EXPECT_EQ(skeleton, expected) << c.sql;
        }
        // Read with the text's faults, the same skeleton where it has none.
        const ado::detail::TextFault fault = ado::detail::FaultOfText(sql);
        std::string read = "stale";
        std::vector<std::pair<size_t, size_t>> found{{9, 9}};
        EXPECT_EQ(ado::detail::FaultAndSkeleton(sql, read, found), fault) << c.sql;
        // Here both outputs must end up empty when the text has a fault or no string, so the stale
        // values may not survive either case.
        const bool kept = fault == ado::detail::TextFault::None && !strings.empty();
        EXPECT_EQ(read, kept ? expected : "") << c.sql;
        EXPECT_EQ(found, kept ? strings : decltype(strings){}) << c.sql;
    }
}

TEST(SqlTokensTest, ValueLiteralsOfAStatement) {
    using Positions = std::vector<size_t>;
    // Positions are token indexes with spaces counted. In the first row 'x' is token 14 and the 2
    // after <> is token 22, while the 3 after > is not listed. A comment, a numbered ?1 or a named
    // :a leaves the list empty, but a plain ? does not.
    const struct {
        const char* sql;
        Positions found;
    } cases[] = {
        {"SELECT * FROM T WHERE A = 'x' AND B <> 2 AND C > 3", {14, 22}},
        {"UPDATE T SET A = 'x', B = (SELECT 1 WHERE C = 'y') WHERE D='z'", {10, 28, 35}},
        {"  delete from T where A = 'x'", {13}},
        {"INSERT INTO T VALUES ('x')", {}},
        {"SELECT 'x' FROM T WHERE A = N'y'", {}},
        {"SELECT 1 FROM T WHERE A = 'x' -- nota", {}},
        {"SELECT 1 FROM T WHERE A = ?1 AND B = 'x'", {}},
        {"SELECT 1 FROM T WHERE A = :a AND B = 'x'", {}},
        {"SELECT 1 FROM T WHERE A = ? AND B = 'x'", {22}},
    };
    for (const auto& c : cases) {
        std::vector<ado::detail::TokenView> views;
        ado::detail::TokenizeViews(c.sql, views);
        EXPECT_EQ(ado::detail::ValueLiterals(c.sql, views), c.found) << c.sql;
        EXPECT_EQ(ado::detail::ValueLiterals(c.sql, ado::detail::Tokenize(c.sql)), c.found) << c.sql;
    }
}
