// A journal that a run of another account left when it was killed inside a
// transaction, beside a database in a shared folder: where this account
// cannot roll it back and remove it, opening the database and reading it
// say so, naming the journal, its owner and the ways to clear it, instead of
// reporting a lost link, on both engines; and those ways work as printed.
// The sides run in children as other accounts, as on a shared workstation.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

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

// The error as it names a journal that the killed run of `nobody` left
// beside `database`, which this account cannot do `refused` with. The
// embedded engine's opening clears it for its owner; the driver's does not.
std::string JournalNamed(const adotest::fs::path& database, const std::string& refused, Engine engine) {
    const std::string owners = engine == Engine::Sqlite
                                   ? " cuando el programa abre esa base con su cuenta (la principal, al entrar; la de "
                                     "un punto de venta o del grupo, al replicarle un cambio) o al escribir en ella"
                                   : " al escribir en la base con su cuenta";
    return std::to_string(vb::err::SyntaxError) + "\n" + std::to_string(ado::native::LogUnavailable) +
           "\nNo se puede deshacer el diario " + database.string() +
           "-journal que dejó una ejecución interrumpida de nobody: esta cuenta no puede " + refused +
           ". Lo borra nobody" + owners + ", o un administrador al escribir en ella con una escritura que no cambia "
           "nada: sqlite3 " + database.string() +
           " 'BEGIN; PRAGMA user_version = 0; ROLLBACK'. Leer la base no siempre lo borra, y borrarlo a mano puede "
           "dañar la base.";
}

// The other accounts reach the ODBC driver through the process's registry.
void OpenOdbcRegistry() {
    const char* registry = std::getenv("ODBCSYSINI");
    ASSERT_NE(registry, nullptr);
    ::chmod(registry, 0755);
    for (const char* name : {"/odbcinst.ini", "/odbc.ini"}) ::chmod((std::string(registry) + name).c_str(), 0644);
}

// A database in a folder anyone may write but that is sticky, as an
// administrator shares one by hand, with a table large enough that a
// transaction's changes spill to the file before it commits.
class LeftoverJournal : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: the journal is left by one account and met by another";
        ASSERT_NO_FATAL_FAILURE(OpenOdbcRegistry());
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

    // A new connection of this account opened and read: both engines read
    // the database as they open it.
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
    EXPECT_EQ(leida.text, JournalNamed(file, "borrarlo", GetParam()));

    const auto abierta = test_support::InChild([&] { return OpenedAndRead(); }, kUsuario);
    ASSERT_TRUE(abierta.Succeeded()) << abierta.status;
    EXPECT_EQ(abierta.text, JournalNamed(file, "borrarlo", GetParam()));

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
    EXPECT_EQ(abierta.text, JournalNamed(file, "leerlo ni borrarlo", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Engines, LeftoverJournal, ::testing::Values(Engine::Sqlite, Engine::Odbc),
                         [](const auto& info) { return info.param == Engine::Sqlite ? "Sqlite" : "Odbc"; });

namespace {

constexpr gid_t kTienda = 4242;   // the shop's group, which both accounts share
const test_support::Account kOtro{65534, 65534, {kTienda}};   // nobody: the run that is killed
const test_support::Account kNuevo{1, 1, {kTienda}};          // daemon: the one who comes next

// A database in a folder of the shop's group that does not hand its group
// down (no setgid): a journal gets its maker's own group, and the other
// account of the shop cannot read it. Its texts compare and are indexed as
// the program's are (CI_AS), which the sqlite3 shell does not know.
class SharedFolderBase : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: the journal is left by one account and met by another";
        ASSERT_NO_FATAL_FAILURE(OpenOdbcRegistry());
        dbs.Create("OSTRANA",
                   "CREATE TABLE BIG (Id INT PRIMARY KEY, Texto VARCHAR(1000) COLLATE CI_AS);\n"
                   "CREATE INDEX IX_BIG_Texto ON BIG (Texto)");
        testing_support::SqliteFile(file).Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
            "INSERT INTO BIG SELECT i, hex(randomblob(500)) FROM n");
        ::chmod(dbs.Root().c_str(), 0755);
        for (const adotest::fs::path* p : {&folder, &file}) ASSERT_EQ(::chown(p->c_str(), 0, kTienda), 0);
        ::chmod(folder.c_str(), 0770);
        ::chmod(file.c_str(), 0660);
    }

    // The other account's run begins a transaction, changes rows and is
    // killed before it ends. Spilled: its cache is too small for its
    // changes, so they reach the file and the journal's header is written
    // before them; else they stay in its cache and the header stays zero.
    // The journal's first byte; nullopt when the run left no journal.
    std::optional<int> KilledRun(bool spilled) {
        const auto run = test_support::InChild(
            [&]() -> std::string {
                testing_support::SqliteFile db(file);
                db.Execute(spilled ? "PRAGMA cache_size = 5; BEGIN; UPDATE BIG SET Texto = 'cambiado'"
                                   : "BEGIN; UPDATE BIG SET Texto = 'cambiado' WHERE Id = 1");
                ::_exit(0);
            },
            kOtro);
        struct stat st {};
        if (!run.Succeeded() || ::stat(journal.c_str(), &st) != 0 || st.st_uid != kOtro.uid) return std::nullopt;
        char first = 0;
        if (!std::ifstream(journal, std::ios::binary).get(first)) return std::nullopt;
        return static_cast<unsigned char>(first);
    }

    // A new connection of the account opened and read: "read", or its first error.
    std::string OpenedAndRead(const test_support::Account& as, Engine engine) {
        const auto child = test_support::InChild(
            [&]() -> std::string {
                ado::Connection cn;
                try {
                    cn.Open(dbs.ConnectionStringFor(engine));
                    cn.Execute("SELECT COUNT(*) FROM BIG");
                    return "read";
                } catch (const vb::RuntimeError&) {
                    return FirstErrorOf(cn);
                }
            },
            as);
        return child.Succeeded() ? child.text : "the child failed: " + std::to_string(child.status);
    }

    TempDatabases dbs;
    const adotest::fs::path folder = dbs.Root() / "data";
    const adotest::fs::path file = folder / "OSTRANA.db";
    const adotest::fs::path journal = folder / "OSTRANA.db-journal";
};

class SharedFolder : public SharedFolderBase, public ::testing::WithParamInterface<Engine> {};
using SharedFolderEmbedded = SharedFolderBase;

}  // namespace

// The journal of a run killed before its changes reached the file, which
// every account that can read it passes over: the other account's
// connection fails on it, naming it and its owner.
TEST_P(SharedFolder, AJournalThisAccountCannotReadIsNamed) {
    ASSERT_EQ(KilledRun(false), 0);
    EXPECT_EQ(OpenedAndRead(kNuevo, GetParam()), JournalNamed(file, "leerlo", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Engines, SharedFolder, ::testing::Values(Engine::Sqlite, Engine::Odbc),
                         [](const auto& info) { return info.param == Engine::Sqlite ? "Sqlite" : "Odbc"; });

// Its owner opening the database, as the program does at the login, clears
// it, whether its header is zero or written (the first read rolls it back),
// and so does the owner's connection to another database that attaches it
// for a statement: the rows are as before the run, and the other account
// reads again.
TEST_F(SharedFolderEmbedded, ItsOwnerOpeningTheDatabaseClearsIt) {
    dbs.Create("OTRA", "CREATE TABLE T (a INT)");
    const struct {
        const char* name;
        bool spilled, attached;
    } cases[] = {{"header zero", false, false}, {"header written", true, false}, {"attached", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<int> first = KilledRun(c.spilled);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(*first != 0, c.spilled);
        EXPECT_EQ(OpenedAndRead(kNuevo, Engine::Sqlite), JournalNamed(file, "leerlo", Engine::Sqlite));

        const auto owner = test_support::InChild(
            [&] {
                ado::Connection cn;
                cn.Open(dbs.ConnectionStringFor(Engine::Sqlite, c.attached ? "OTRA" : "OSTRANA"));
                if (c.attached) cn.Execute("SELECT COUNT(*) FROM OSTRANA.dbo.BIG");
                return std::string("opened");
            },
            kOtro);
        ASSERT_TRUE(owner.Succeeded()) << owner.status;
        EXPECT_FALSE(adotest::fs::exists(journal));
        EXPECT_EQ(OpenedAndRead(kNuevo, Engine::Sqlite), "read");
        EXPECT_EQ(testing_support::SqliteFile(file).Scalar("SELECT count(*) FROM BIG WHERE Texto = 'cambiado'"), "0");
    }
}

// The command the message prints, run by an administrator and by the owner,
// clears it where the sqlite3 shell cannot compile the program's collation.
TEST_F(SharedFolderEmbedded, TheCommandItPrintsClearsIt) {
    const std::optional<test_support::Account> administrador, duenio = kOtro;
    for (const auto* quien : {&administrador, &duenio}) {
        SCOPED_TRACE(*quien ? "owner" : "administrator");
        ASSERT_EQ(KilledRun(false), 0);
        const std::string error = OpenedAndRead(kNuevo, Engine::Sqlite);
        const size_t from = error.find(": sqlite3 "), to = error.find(". Leer la base");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << error;
        const std::string command = error.substr(from + 2, to - from - 2);
        const auto run = test_support::InChild([&] { return std::to_string(std::system(command.c_str())); }, *quien);
        EXPECT_EQ(run.text, "0") << command;
        EXPECT_FALSE(adotest::fs::exists(journal));
        EXPECT_EQ(OpenedAndRead(kNuevo, Engine::Sqlite), "read");
    }
}
