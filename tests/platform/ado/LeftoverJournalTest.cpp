// A journal that a run of another account left when it was killed inside a
// transaction, beside a database in a shared folder: where this account
// cannot roll it back and remove it, opening the database and reading it
// say so, naming the journal, instead of reporting a lost link, on both
// engines. The sides run in children as other accounts, as on a shared
// workstation.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "AdoFixture.h"
#include "support/InChild.h"
#include "testing/SqliteFile.h"

using adotest::Engine;
using adotest::TempDatabases;

namespace {

const test_support::Account kOtraCuenta{65534, 65534};   // nobody: the run that is killed
const test_support::Account kUsuario{1, 1};               // daemon: the one who comes next

// Number, native number and description of the first error, one a line.
std::string FirstErrorOf(ado::Connection& cn) {
    if (cn.Errors().Count() == 0) return "no error";
    const ado::Error& e = cn.Errors()[0];
    return std::to_string(e.Number()) + "\n" + std::to_string(e.NativeError()) + "\n" + e.Description();
}

// A database in a folder anyone may write but that is sticky, as an
// administrator shares one by hand, with a table large enough that a
// transaction's changes spill to the file before it commits.
class LeftoverJournal : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: the journal is left by one account and met by another";
        // The other accounts reach the ODBC driver through the process's registry.
        const char* registry = std::getenv("ODBCSYSINI");
        ASSERT_NE(registry, nullptr);
        ::chmod(registry, 0755);
        for (const char* name : {"/odbcinst.ini", "/odbc.ini"}) ::chmod((std::string(registry) + name).c_str(), 0644);
        dbs.Create("OSTRANA", "CREATE TABLE BIG (Id INT, Texto TEXT)");
        testing_support::SqliteFile(file).Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
            "INSERT INTO BIG SELECT i, hex(randomblob(500)) FROM n");
        ::chmod(dbs.Root().c_str(), 0755);
        ::chmod(folder.c_str(), 01777);
        ::chmod(file.c_str(), 0666);
    }

    // The other account's run begins a transaction, changes every row with
    // a cache too small to hold them (the journal is synced and hot) and is
    // killed before it ends. Empty when the journal it left is there.
    std::string KilledRunOfAnotherAccount() {
        const auto run = test_support::InChild(
            [&]() -> std::string {
                testing_support::SqliteFile db(file);
                db.Execute("PRAGMA cache_size = 5; BEGIN; UPDATE BIG SET Texto = 'cambiado'");
                ::_exit(0);
            },
            kOtraCuenta);
        struct stat st {};
        if (!run.Succeeded()) return "the run failed: " + std::to_string(run.status);
        if (::stat(journal.c_str(), &st) != 0 || st.st_uid != kOtraCuenta.uid) return "no journal of the other account";
        return {};
    }

    // A new connection of this account opened and read: the embedded
    // engine reads the database as it opens it, the driver at the first
    // statement.
    std::string OpenedAndRead() {
        ado::Connection cn;
        try {
            cn.Open(dbs.ConnectionStringFor(GetParam()));
            cn.Execute("SELECT COUNT(*) FROM BIG");
            return "read";
        } catch (const vb::RuntimeError&) {
            return FirstErrorOf(cn);
        }
    }

    void ExpectJournalNamed(const std::string& error) {
        EXPECT_EQ(error, std::to_string(vb::err::SyntaxError) + "\n" + std::to_string(ado::native::LogUnavailable) +
                             "\nNo se puede deshacer el diario " + journal.string() +
                             " que dejó una ejecución interrumpida: solo su dueño (nobody) o un administrador pueden "
                             "borrarlo, abriendo la base de datos con su cuenta (el programa o sqlite3 lo deshacen y "
                             "lo borran); borrarlo a mano puede dañar la base.");
    }

    TempDatabases dbs;
    const adotest::fs::path folder = dbs.Root() / "data";
    const adotest::fs::path file = folder / "OSTRANA.db";
    const adotest::fs::path journal = folder / "OSTRANA.db-journal";
};

}  // namespace

// The journal is the other account's and the folder is sticky: this account
// may read and write it but not remove it. An open connection meets it at
// its next read, a new one as it opens or first reads; then the
// administrator's connection rolls it back and removes it, and the killed
// run's changes are gone.
TEST_P(LeftoverJournal, OneThisAccountCannotRemoveIsNamed) {
    const auto leida = test_support::InChild([&]() -> std::string {
        ado::Connection cn;
        cn.Open(dbs.ConnectionStringFor(GetParam()));
        if (std::string why = KilledRunOfAnotherAccount(); !why.empty()) return why;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUsuario.gid) != 0 || ::setuid(kUsuario.uid) != 0) return "no account";
        try {
            cn.Execute("SELECT COUNT(*) FROM BIG");
            return "read";
        } catch (const vb::RuntimeError&) {
            return FirstErrorOf(cn);
        }
    });
    ASSERT_TRUE(leida.Succeeded()) << leida.status;
    ExpectJournalNamed(leida.text);

    const auto abierta = test_support::InChild([&] { return OpenedAndRead(); }, kUsuario);
    ASSERT_TRUE(abierta.Succeeded()) << abierta.status;
    ExpectJournalNamed(abierta.text);

    ado::Connection admin;
    admin.Open(dbs.ConnectionStringFor(GetParam()));
    EXPECT_EQ(admin.Execute("SELECT COUNT(*) FROM BIG WHERE Texto = 'cambiado'")->Fields(0L).Value().toLong(), 0);
    EXPECT_FALSE(adotest::fs::exists(journal));
}

// The same where this account cannot even roll it back: the journal is
// readable by its owner alone.
TEST_P(LeftoverJournal, OneThisAccountCannotRollBackIsNamed) {
    ASSERT_EQ(KilledRunOfAnotherAccount(), "");
    ::chmod(journal.c_str(), 0600);
    const auto abierta = test_support::InChild([&] { return OpenedAndRead(); }, kUsuario);
    ASSERT_TRUE(abierta.Succeeded()) << abierta.status;
    ExpectJournalNamed(abierta.text);
}

INSTANTIATE_TEST_SUITE_P(Engines, LeftoverJournal, ::testing::Values(Engine::Sqlite, Engine::Odbc),
                         [](const auto& info) { return info.param == Engine::Sqlite ? "Sqlite" : "Odbc"; });
