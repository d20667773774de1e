// The test-only fault injector: a lost link and refused statements reach the
// caller with the numbers the recovery watches.

#include "AdoFixture.h"

using adotest::ErrorNumberOf;
using adotest::TempDatabases;

TEST(FaultInjector, ALostLinkFailsEveryCallUntilReopened) {
    TempDatabases dbs;
    dbs.Create("OSTRANA");
    auto faults = ado::FaultInjector::Arm("srv");
    ado::Connection cn;
    cn.Open(TempDatabases::ConnectionString("SRV", "OSTRANA"));
    faults->LoseConnectionAtCall(2);
    cn.Execute("SELECT 1");
    EXPECT_EQ(ErrorNumberOf([&] { cn.Execute("SELECT 2"); }), vb::err::Unspecified);
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError(), ado::native::NetworkError);
    EXPECT_EQ(cn.Errors()[0].SQLState(), "08S01");
    EXPECT_EQ(cn.State(), ado::adStateOpen);   // as the server's provider leaves it

    ado::Recordset rs;
    EXPECT_EQ(ErrorNumberOf([&] { rs.Open("SELECT * FROM TA_RUBROS", cn); }), vb::err::Unspecified);
    EXPECT_EQ(rs.State(), ado::adStateClosed);

    // Reconnecting: the first two opens find no server.
    cn.Close();
    faults->FailOpens(2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(ErrorNumberOf([&] { cn.Open(); }), vb::err::Unspecified);
        EXPECT_EQ(cn.Errors()[0].NativeError(), ado::native::ServerNotFound);
    }
    cn.Open();
    rs.Open("SELECT * FROM TA_RUBROS", cn);
    EXPECT_EQ(rs.RecordCount(), -1);   // server-side forward-only cursor
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(faults->Opens(), 4);
}

TEST(FaultInjector, RefusesAStatementWithAServerNumber) {
    TempDatabases dbs;
    dbs.Create("OSTRANA");
    ado::Connection cn;
    cn.Open(TempDatabases::ConnectionString("SRV", "OSTRANA"));
    auto faults = ado::FaultInjector::Arm("SRV");   // cn, opened before, runs unwrapped
    ado::Connection armed;
    armed.SetCursorLocation(ado::adUseClient);
    armed.Open(TempDatabases::ConnectionString("SRV", "OSTRANA"));
    faults->RefuseAtCall(1, ado::native::DuplicateKey);
    EXPECT_EQ(ErrorNumberOf([&] { armed.Execute("UPDATE TA_RUBROS SET Descripcion = 'x'"); }),
              vb::err::IntegrityViolation);
    EXPECT_EQ(armed.Errors()[0].NativeError(), ado::native::DuplicateKey);
    EXPECT_EQ(armed.Execute("SELECT COUNT(*) FROM TA_RUBROS WHERE Descripcion = 'x'")->Fields(0L).Value().toLong(), 0);

    // Updates of a recordset break the same way.
    ado::Recordset rs;
    rs.Open("SELECT * FROM TA_RUBROS", armed, ado::adOpenKeyset, ado::adLockOptimistic);
    faults->LoseConnectionNow();
    rs.Fields("Descripcion").SetValue("y");
    EXPECT_EQ(ErrorNumberOf([&] { rs.Update(); }), vb::err::Unspecified);
    EXPECT_EQ(armed.Errors()[0].NativeError(), ado::native::NetworkError);
    cn.Execute("SELECT 1");   // the connection opened before arming is not affected
}
