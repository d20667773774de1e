#include "testing/CiCollation.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CiCollation, IgnoresCaseAndTrailingBlanksOnly) {
    const struct { const char* a; const char* b; int order; } cases[] = {
        {"abc", "ABC", 0},
        {"   1", "   1  ", 0},
        {"Lista ", "LISTA", 0},
        {"", "   ", 0},
        {"ñandú", "ÑANDÚ", 0},            // Latin-1 capitals fold too
        {"   1", "1", -1},                // leading blanks count
        {"a b", "ab", -1},                // inner blanks count
        {"canción", "cancion", 1},        // accents count
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"ab\t", "ab", 1},                // only blanks are trailing padding
        {"×", "÷", -1},                   // multiplication sign is not a capital
        {"Z", "a", 1},                    // folded, so 'z' > 'a'
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Sign(CompareCiAs(c.a, c.b)), c.order);
        EXPECT_EQ(Sign(CompareCiAs(c.b, c.a)), -c.order);
    }
}

TEST(CiCollation, GovernsComparisonsAndKeysInSql) {
    TempDir dir;
    SqliteFile db(dir / "t.db", true);
    db.Execute("CREATE TABLE t (Codigo VARCHAR(10) PRIMARY KEY COLLATE CI_AS, n INT);"
               "INSERT INTO t VALUES ('abc', 1), ('   1', 2);");
    EXPECT_EQ(db.Scalar("SELECT n FROM t WHERE Codigo = 'ABC  '"), "1");
    EXPECT_EQ(db.Scalar("SELECT n FROM t WHERE Codigo = '   1 '"), "2");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM t WHERE Codigo = '1'"), "0");
    // The key treats 'ABC ' as the stored 'abc'.
    EXPECT_THROW(db.Execute("INSERT INTO t VALUES ('ABC ', 3)"), std::runtime_error);
}

}  // namespace
}  // namespace testing_support
