#include "ado/Collation.h"

#include <gtest/gtest.h>

#include <string>

#include "AdoFixture.h"

using adotest::Engine;

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(Collation, IgnoresCaseAndTrailingBlanksButNotAccents) {
    using namespace std::string_literals;
    const struct { std::string a, b; int order; } cases[] = {
        {"abc", "ABC", 0},
        {"   1", "   1  ", 0},
        {"Lista ", "LISTA", 0},
        {"", "   ", 0},
        {"ñandú", "ÑANDÚ", 0},            // Latin-1 capitals fold
        {"ÁRBOL", "árbol", 0},
        {"Łódź", "ŁÓDŹ", 0},              // Latin Extended-A, capitals on even code points ...
        {"ĺ", "Ĺ", 0},                    // ... and on odd ones
        {"žŽ", "ŽŽ", 0},
        {"Œuvre", "œuvre", 0},
        {"ÿ", "Ÿ", 0},                    // U+0178 is the capital of U+00FF
        {"   1", "1", -1},                // leading blanks count
        {"a b", "ab", -1},                // inner blanks count
        {"canción", "cancion", 1},        // accents count
        {"Łódź", "Lodz", 1},
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"ab\t", "ab", 1},                // only blanks are trailing padding
        {"×", "÷", -1},                   // the multiplication sign is no capital
        {"Z", "a", 1},                    // folded, so 'z' > 'a'
        {"İ", "i", 1},                    // dotted and dotless I keep their accent
        {"İ", "ı", -1},
        {"ĸ", "Ĺ", -1},                   // kra has no capital
        {"\xC3", "\x03", 1},              // malformed UTF-8 never equals a character ...
        {"\xC0\x80", "\0"s, 1},           // ... nor an overlong form its character
        {"\xE9", "é", 1},                 // a Windows-1252 byte is not its letter
        {"\xC9", "\xE9", -1},             // and is not folded
        {"\xFF", "\xF4\x8F\xBF\xBF", 1},  // above U+10FFFF
        {"      1001é", "      1001É", 0},     // a long equal start, then letters that fold
        {"aé", "aè", 1},                  // equal up to inside a character
        {"aÉ", "aé ", 0},
        {"\xC3\xA9x", "\xC3\xA9", 1},
        {"\xC3\xA9", "\xC3\x89", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        EXPECT_EQ(Sign(ado::CompareCiAs(c.a, c.b)), c.order);
        EXPECT_EQ(Sign(ado::CompareCiAs(c.b, c.a)), -c.order);
    }
}

// The embedded provider registers the comparison itself; ODBC connections
// load the module var_sqlite_ci. Keys written through both must sit in one
// index order, or SQLite reports the index corrupt.
TEST(Collation, AccentInsensitiveTwinFoldsToBaseLetters) {
    const struct { const char* a; const char* b; int order; } cases[] = {
        {"Canción", "CANCION", 0}, {"Ñandú", "nandu", 0}, {"Łódź", "lodz", 1},    // Ł has no base letter
        {"Ærø", "aero", 1},        {"Straße", "strasse", 1}, {"İ", "i", 0},
        {"café ", "CAFE", 0},      {"ab", "áa", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Sign(ado::CompareCiAi(c.a, c.b)), c.order);
        EXPECT_EQ(Sign(ado::CompareCiAi(c.b, c.a)), -c.order);
    }
}

TEST(Collation, LikeFollowsTheServersPatterns) {
    const struct { const char* text; const char* pattern; const char* escape; bool match; } cases[] = {
        {"Bebida", "[a-c]%", "", true},      {"Pepsi", "[^a-c]%", "", true},   {"Agua", "[^a-c]%", "", false},
        {"[Promo]", "[[]Promo]", "", true},  {"10%", "10[%]", "", true},      {"10x", "10[%]", "", false},
        {"a_b", "a[_]b", "", true},          {"axb", "a[_]b", "", false},     {"a-b", "a[-]b", "", true},
        {"ab", "a[b-]", "", true},           {"abc", "a_c", "", true},        {"ac", "a_c", "", false},
        {"AZÚCAR", "azú%", "", true},        {"AZUCAR", "azú%", "", false},   {"beto  ", "beto", "", true},
        {"beto", "beto ", "", false},        {"beto ", "beto ", "", true},    {"abc", "[abc", "", false},
        {"a", "[]", "", false},              {"10%", "10!%", "!", true},      {"10x", "10!%", "!", false},
        {"a!", "a!", "!", true},             {"", "%", "", true},             {"", "_", "", false},
        {"xaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "%a%a%a%a%a%a%a%a%a%a%c", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
        EXPECT_EQ(ado::LikeCiAs(c.text, c.pattern, c.escape), c.match);
    }
}

TEST(Collation, ProviderAndLoadableModuleKeepOneIndexOrder) {
    adotest::TempDatabases dbs;
    dbs.Create("OSTRANA", R"sql(
CREATE TABLE T (Codigo VARCHAR(20) COLLATE CI_AS NOT NULL PRIMARY KEY, Nombre VARCHAR(20) COLLATE CI_AS);
CREATE INDEX IX_T_Nombre ON T (Nombre);
)sql");
    const char* names[] = {"ÁRBOL", "Łódź", "œuvre", "Ÿ", "ñandú", "Zeta", "árbol ", "ŁÓDŹ", "Œuvre", "ÿ", "ÑANDÚ", "zeta"};
    for (int i = 0; i < 12; ++i) {
        ado::Connection cn;
        cn.Open(dbs.ConnectionStringFor(i % 2 ? Engine::Odbc : Engine::Sqlite));
        cn.Execute("INSERT INTO T VALUES (?, ?)", {vb::Variant(std::string(names[i]) + std::to_string(i)),
                                                   vb::Variant(std::string(names[i]))});
    }
    for (Engine engine : {Engine::Sqlite, Engine::Odbc}) {
        SCOPED_TRACE(engine == Engine::Sqlite ? "embedded" : "ODBC");
        ado::Connection cn;
        cn.Open(dbs.ConnectionStringFor(engine));
        EXPECT_EQ(cn.Execute("PRAGMA integrity_check")->Fields(0L).Value().toString(), "ok");
        for (const char* name : {"árbol", "łódź", "ŒUVRE", "ÿ", "Ñandú", "ZETA"}) {
            SCOPED_TRACE(name);
            auto rs = cn.Execute("SELECT count(*) FROM T WHERE Nombre = ?", {vb::Variant(std::string(name))});
            EXPECT_EQ(rs->Fields(0L).Value().toString(), "2");
        }
        // The key folds too: a code that differs only in case is taken.
        EXPECT_NE(adotest::ErrorNumberOf([&] { cn.Execute("INSERT INTO T (Codigo) VALUES ('łÓdŹ1')"); }), 0);
    }
}

}  // namespace
