// Connection strings as the program builds them, quoting, and the data-source map.

#include <gtest/gtest.h>

#include "AdoFixture.h"
#include "ado/ConnectionString.h"

using ado::ConnectionString;
using ado::ConnectionTarget;

// The rows vary key case, blanks around "=" and empty items (";;"), none of which may change the
// target. Oracle's one Data Source is expected as both server and database. For Jet it is a file
// path, so the server stays empty, and "Jet OLEDB:Database Password" must not end up in password.
TEST(ConnectionString, ReadsTheProgramsThreeForms) {
    const struct {
        const char* text;
        ConnectionTarget::Kind kind;
        const char* server;
        const char* database;
        const char* user;
        const char* password;
        int timeout;
    } rows[] = {
        {"PROVIDER=SQLOLEDB;Server=CENTRAL\\OSTRANA;Database =Ostrana;UId=sa;Pwd=x y;Connect Timeout=5;",
         ConnectionTarget::Kind::SqlServer, "CENTRAL\\OSTRANA", "Ostrana", "sa", "x y", 5},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=scott;Password=tiger;", ConnectionTarget::Kind::Oracle,
         "ORCL", "ORCL", "scott", "tiger", -1},
        {"PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =C:\\DATOS\\BASE.MDB;User Id=admin;Password=;"
         "Jet OLEDB:Database Password=abc;",
         ConnectionTarget::Kind::Jet, "", "C:\\DATOS\\BASE.MDB", "admin", "", -1},
        {"provider=sqloledb; server = S1 ;DATABASE=D;uid=u;pwd=p;;Connect Timeout=5", ConnectionTarget::Kind::SqlServer,
         "S1", "D", "u", "p", 5},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        auto t = ConnectionTarget::FromString(r.text);
        EXPECT_EQ(t.kind, r.kind);
        EXPECT_EQ(t.server, r.server);
        EXPECT_EQ(t.database, r.database);
        EXPECT_EQ(t.user, r.user);
        EXPECT_EQ(t.password, r.password);
        // A string without Connect Timeout is expected to give -1, so it can't be taken for a
        // number that was written, such as the 5 in the first and last rows.
        EXPECT_EQ(t.connectTimeout, r.timeout);
    }
}

TEST(ConnectionString, QuotedValuesCannotAddKeys) {
    const struct {
        const char* text;
        const char* password;
    } rows[] = {
        {"Server=S;Pwd=\"a;Database=master\";Database=D;", "a;Database=master"},
        {"Server=S;Pwd='it''s;x';Database=D;", "it's;x"},
        {"Server=S;Pwd={a;b=c};Database=D;", "a;b=c"},
        {"Server=S;Pwd=\"say \"\"hi\"\"\";Database=D;", "say \"hi\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        auto cs = ConnectionString::Parse(r.text);
        EXPECT_EQ(cs.Get("pwd"), r.password);
        EXPECT_EQ(cs.Get("database"), "D");
        // Server, Pwd and Database: a ";" within quotes or braces separates nothing, and the one
        // that ends the string adds no empty item.
        EXPECT_EQ(cs.Items().size(), 3u);
    }

    // Round trip: ToString has to quote whatever Parse would otherwise split or trim. Pwd puts
    // outer blanks, double quotes, ";" and braces in one value, so no single simple rule is
    // enough.
    ConnectionString built;
    built.Set("Provider", "SQLOLEDB");
    built.Set("Server", "S;Database=master");
    built.Set("Database", "Ostrana");
    built.Set("Pwd", " \"quoted\"; {x} ");
    auto back = ConnectionString::Parse(built.ToString());
    EXPECT_EQ(back.Get("server"), "S;Database=master");
    EXPECT_EQ(back.Get("database"), "Ostrana");
    EXPECT_EQ(back.Get("pwd"), " \"quoted\"; {x} ");
    EXPECT_EQ(ConnectionString::QuoteValue("plain"), "plain");
}

TEST(DataSources, MapsServersToEngines) {
    auto all = ado::DataSources::Parse(
        "; comment\n[SRV1]\nfolder = /data\n\n# other\n[Central\\Ostrana]\nODBC_DRIVER=ODBC Driver 18 for SQL Server\n"
        "odbc_options=Encrypt=no\n[lite]\nodbc_driver=SQLite3\ndialect=SQLite\nfolder=/x\ndateorder=mdy\n");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FALSE(all[0].IsOdbc());
    EXPECT_EQ(all[0].folder, "/data");
    // This section names no dialect: a folder gives sqlite, while the ODBC driver section below,
    // equally silent, gives sqlserver.
    EXPECT_EQ(all[0].dialect, "sqlite");
    EXPECT_TRUE(all[1].IsOdbc());
    EXPECT_EQ(all[1].name, "Central\\Ostrana");
    EXPECT_EQ(all[1].dialect, "sqlserver");
    // The value starts after the first "=", so the second one belongs to it.
    EXPECT_EQ(all[1].odbcOptions, "Encrypt=no");
    EXPECT_EQ(all[2].dialect, "sqlite");
    EXPECT_EQ(all[2].dateOrder, "mdy");

    adotest::TempDatabases dbs;
    // The unnamed stream is destroyed at the end of its statement, which writes and closes the
    // file before Lookup reads it.
    std::ofstream(dbs.Root() / "map.ini") << "[A]\nfolder=/a\n[*]\nodbc_dsn=Any\n";
    ado::DataSources::SetPath((dbs.Root() / "map.ini").string());
    EXPECT_EQ(ado::DataSources::Lookup("a")->folder, "/a");
    // No section has this name, so [*] answers; "a" above found [A] regardless of case.
    EXPECT_EQ(ado::DataSources::Lookup("elsewhere")->odbcDsn, "Any");
    ado::DataSources::SetPath((dbs.Root() / "missing.ini").string());
    // The new path must also drop what the former map answered, since "a" was found a moment ago.
    EXPECT_FALSE(ado::DataSources::Lookup("a"));
    // A map another account can write names no server.
    std::ofstream(dbs.Root() / "abierto.ini") << "[A]\nfolder=/otro\n";
    std::filesystem::permissions(dbs.Root() / "abierto.ini", std::filesystem::perms::all);
    ado::DataSources::SetPath((dbs.Root() / "abierto.ini").string());
    EXPECT_FALSE(ado::DataSources::Lookup("a"));
    // The path is set through a static call and outlives this test, so it is emptied to keep later
    // tests off these files.
    ado::DataSources::SetPath({});
}
