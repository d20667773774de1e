#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace testing_support {
namespace {

// The fixtures' connections compare with the database layer's CI_AS (its
// cases are tested with the layer).
TEST(CiCollation, GovernsComparisonsAndKeysInSql) {
    TempDir dir;
    SqliteFile db(dir / "t.db", true);
    db.Execute("CREATE TABLE t (Codigo VARCHAR(10) PRIMARY KEY COLLATE CI_AS, n INT);"
               "INSERT INTO t VALUES ('abc', 1), ('   1', 2), ('Łódź', 3);");
    EXPECT_EQ(db.Scalar("SELECT n FROM t WHERE Codigo = 'ABC  '"), "1");
    EXPECT_EQ(db.Scalar("SELECT n FROM t WHERE Codigo = '   1 '"), "2");
    EXPECT_EQ(db.Scalar("SELECT n FROM t WHERE Codigo = 'ŁÓDŹ'"), "3");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM t WHERE Codigo = '1'"), "0");
    EXPECT_EQ(db.Scalar("SELECT count(*) FROM t WHERE Codigo = 'Lodz'"), "0");
    // The key treats 'ABC ' as the stored 'abc'.
    EXPECT_THROW(db.Execute("INSERT INTO t VALUES ('ABC ', 4)"), std::runtime_error);
}

}  // namespace
}  // namespace testing_support
