#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "startup/CommandLine.h"
#include "suite/App.h"
#include "support/Accounts.h"
#include "support/InChild.h"
#include "testing/DemoData.h"
#include "testing/SchemaLoader.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Accounts of the test's own, each with a private group: ana and luis work
// in one shop, marta in another.
constexpr uid_t kAna = 42001, kLuis = 42002, kMarta = 42003;
constexpr gid_t kTienda = 42010;
const char* const kPasswd =
    "ana:x:42001:42001::/nonexistent:/bin/sh\nluis:x:42002:42002::/nonexistent:/bin/sh\n"
    "marta:x:42003:42003::/nonexistent:/bin/sh\n";
const char* const kPrivateGroups = "ana:x:42001:\nluis:x:42002:\nmarta:x:42003:\n";

const char* const kConnect = "PROVIDER=SQLOLEDB;Server=LOCAL;Database=OSTRANA;UId=sa;Pwd=x;";

// The start as one account, with its own program folder and the map given
// ("" for none): "OK", else the refusal.
std::string start(const std::string& folder, const std::string& map) {
    ::setenv("VAR_DATA_DIR", folder.c_str(), 1);
    map.empty() ? ::unsetenv("VAR_DATASOURCES") : ::setenv("VAR_DATASOURCES", map.c_str(), 1);
    suite::App::Reset();
    try {
        suite::App::Path();
        ado::DataSources::SetPath(suite::App::DataSourceMap());
        return "OK";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A write through the map given, as the program makes it; "OK" or the error.
std::string write(const std::string& map, const std::string& sql) {
    try {
        ado::DataSources::SetPath(map);
        ado::Connection cn;
        cn.Open(kConnect);
        cn.Execute(sql);
        return "OK";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// What a command prints, its errors too; "!" first when it fails.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return "!";
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    const int status = ::pclose(p);
    return status == 0 ? out : "!" + out;
}

// What /bin/sh -e prints running the script; "!" first when it fails.
std::string shell(const std::string& script) {
    const std::string file = fs::temp_directory_path() / ("var-sh-" + std::to_string(::getpid()));
    std::ofstream(file) << script;
    const std::string out = run("/bin/sh -e " + file);
    fs::remove(file);
    return out;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The README's set-up of a shop shared by several accounts, as printed: the
// first indented block of its section.
std::string procedure() {
    std::ifstream readme(std::string(VAR_SOURCE_DIR) + "/README.md");
    std::string line, block;
    bool in = false, indented = false;
    int blocks = 0;
    while (std::getline(readme, line)) {
        if (line.rfind("## ", 0) == 0) {
            if (in) break;
            in = line == "## A shop shared by several accounts";
            continue;
        }
        if (!in) continue;
        if (line.rfind("    ", 0) == 0) {
            if (!indented) ++blocks;
            indented = true;
            if (blocks == 1) block += line.substr(4) + "\n";
        } else if (!line.empty()) {
            indented = false;
        }
    }
    return block;
}

using Values = std::map<std::string, std::string>;

Values shop(const std::string& tienda, const std::string& grupo, const std::string& cuentas, const std::string& bases,
            const std::string& datos) {
    return {{"TIENDA", tienda}, {"GRUPO", grupo},   {"CUENTAS", cuentas}, {"SERVIDOR", "LOCAL"},
            {"PRINCIPAL", "OSTRANA"}, {"BASES", bases}, {"DATOS", datos}};
}

// The set-up saved as a file, the values given written at its top as an
// administrator fills them in (the others left as printed), and run as the
// README says in a root shell: what it printed, "!" first when it stopped.
std::string setUp(const std::string& folder, const Values& values) {
    std::istringstream printed(procedure());
    std::string script;
    static const std::regex value(R"(^([A-Z]+)=(""|[^ #]*))");
    for (std::string line; std::getline(printed, line);) {
        std::smatch m;
        if (std::regex_search(line, m, value) && values.count(m[1]))
            line = m[1].str() + "='" + values.at(m[1]) + "'" + m.suffix().str();
        script += line + "\n";
    }
    const std::string file = folder + "/tienda.sh";
    std::ofstream(file) << script;
    const std::string out = run("sh " + file);
    fs::remove(file);
    return out;
}

// The line the set-up prints last, for an account of the shop alone.
std::string profileLine(const std::string& out) {
    std::smatch m;
    static const std::regex exported(R"((export VAR_DATASOURCES=\S+)\n?$)");
    return std::regex_search(out, m, exported) ? m[1].str() : "";
}

// The map a profile line names, read back by the shell.
std::string mapOf(const std::string& profileLine) {
    return shell(profileLine + "\nprintf %s \"$VAR_DATASOURCES\"");
}

std::string menuEntry(const std::string& tienda) {
    return "/usr/local/share/applications/variaciones-" + tienda + ".desktop";
}

// What the shop's menu entry hands the program, started by an account whose
// environment already names `profileMap`: the map and the parameter string.
// The entry's Exec line, which the shell splits as the desktop does, runs a
// stand-in for the program from `stubs`.
std::pair<std::string, std::string> startedFromMenu(const std::string& tienda, const std::string& profileMap,
                                                    const std::string& stubs) {
    std::istringstream entry(contents(menuEntry(tienda)));
    std::string line, exec;
    while (std::getline(entry, line))
        if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
    const std::string out = shell("export VAR_DATASOURCES=" + profileMap + "\nPATH=" + stubs + ":$PATH\n" + exec);
    const size_t newline = out.find('\n');
    if (exec.empty() || out.empty() || out[0] == '!' || newline == std::string::npos) return {"! " + out, ""};
    return {out.substr(0, newline), out.substr(newline + 1)};
}

test_support::Account as(uid_t uid, gid_t group) { return {uid, uid, {group}}; }

std::string ownFolder(const std::string& t, uid_t uid) {
    const std::string own = t + "/" + std::to_string(uid);
    fs::create_directory(own);
    if (::chown(own.c_str(), uid, uid) != 0) return {};
    ::chmod(own.c_str(), 0700);
    return own;
}

void makeDatabase(const std::string& file, int value) {
    testing_support::SqliteFile db(file, true);
    db.Execute("CREATE TABLE T (Id INTEGER PRIMARY KEY, V INTEGER); INSERT INTO T VALUES (1, " +
               std::to_string(value) + ");");
}

std::string valueIn(const std::string& file) { return testing_support::SqliteFile(file).Scalar("SELECT V FROM T"); }

gid_t groupId(const std::string& name) {
    const struct group* g = ::getgrnam(name.c_str());
    return g ? g->gr_gid : static_cast<gid_t>(-1);
}

// Accounts of the test's own, and /usr/local/share, where the set-up writes
// its menu entries, private to the child.
std::function<bool()> ownAccountsAndMenu(const std::string& scratch) {
    return [=] {
        return test_support::OwnAccounts(scratch, kPasswd, kPrivateGroups) &&
               test_support::OwnFolder(scratch, "/usr/local/share", "share");
    };
}

// The README's set-up, run as printed for two shops: both accounts of the
// first log in and write; one account's write dies before its commit and the
// other then writes over it; the second shop, and a mistaken repeat of the
// first one's name, leave the first shop's map and databases as they were;
// an account of both shops, whose profile names the second one, works on the
// shop whose menu entry it started.
TEST(SharedSetUpTest, TheReadmesSetUpRunsAsPrintedForTwoShops) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for accounts of its own";
    ASSERT_NE(procedure().find("chmod 2770"), std::string::npos) << "the README's set-up is not found";
    testing_support::TempDir dir{"var-shop"};
    const std::string t = dir.Path().string();
    ::chmod(t.c_str(), 0755);
    for (const char* f : {"/scratch", "/bases1", "/bases2", "/bin"}) fs::create_directory(t + f);
    makeDatabase(t + "/bases1/OSTRANA.db", 1);
    makeDatabase(t + "/bases2/OSTRANA.db", 50);
    std::ofstream(t + "/bin/variaciones") << "#!/bin/sh\nprintf '%s\\n%s' \"$VAR_DATASOURCES\" \"$1\"\n";
    ::chmod((t + "/bin/variaciones").c_str(), 0755);
    const std::string ana = ownFolder(t, kAna), luis = ownFolder(t, kLuis), marta = ownFolder(t, kMarta);
    const std::string centro = t + "/srv/centro", norte = t + "/srv/norte";

    const auto result = test_support::InChild(
        [&]() -> std::string {
            const std::string centroOut = setUp(t, shop("centro", "tienda-centro", "ana luis", t + "/bases1", centro));
            if (profileLine(centroOut).empty()) return "centro: " + centroOut;
            const std::string map = mapOf(profileLine(centroOut));
            const gid_t grupo = groupId("tienda-centro");
            struct stat folder {}, data {};
            if (::stat(centro.c_str(), &folder) != 0 || ::stat((centro + "/OSTRANA.db").c_str(), &data) != 0 ||
                folder.st_uid != 0 || folder.st_gid != grupo || (folder.st_mode & 07777) != 02770 ||
                data.st_uid != 0 || data.st_gid != grupo || (data.st_mode & 07777) != 0660)
                return "the data folder or its database is not root's and the group's, 2770 and 0660";
            std::string out;
            for (const auto& [uid, own] : {std::pair{kAna, ana}, std::pair{kLuis, luis}}) {
                out += test_support::InChild(
                           [&]() -> std::string {
                               const std::string started = start(own, map);
                               return started == "OK" ? write(map, "UPDATE T SET V = V + 1 WHERE Id = 1") : started;
                           },
                           as(uid, grupo))
                           .text +
                       " ";
            }
            // Ana's write dies before its commit and leaves its journal.
            test_support::InChild(
                [&]() -> std::string {
                    start(ana, map);
                    ado::DataSources::SetPath(map);
                    ado::Connection cn;
                    cn.Open(kConnect);
                    cn.BeginTrans();
                    cn.Execute("UPDATE T SET V = 100 WHERE Id = 1");
                    ::_exit(9);
                },
                as(kAna, grupo));
            struct stat journal {};
            if (::stat((centro + "/OSTRANA.db-journal").c_str(), &journal) == 0 && journal.st_gid != grupo)
                return "the journal left is not the group's";
            out += test_support::InChild(
                       [&]() -> std::string {
                           const std::string started = start(luis, map);
                           if (started != "OK") return started;
                           const std::string written = write(map, "UPDATE T SET V = V + 1 WHERE Id = 1");
                           if (written != "OK") return written;
                           ado::Connection cn;
                           cn.Open(kConnect);
                           return cn.Execute("SELECT V FROM T WHERE Id = 1")->Fields(0L).Value().toString();
                       },
                       as(kLuis, grupo))
                       .text;
            if (fs::exists(centro + "/OSTRANA.db-journal")) out += " journal left";

            // The second shop, luis's too, and the first one's name given
            // again by mistake: the first shop's map, entry and databases
            // stay as they are.
            const std::string mapBefore = contents(map), entryBefore = contents(menuEntry("centro")),
                              dataBefore = contents(centro + "/OSTRANA.db");
            const std::string norteOut = setUp(t, shop("norte", "tienda-norte", "marta luis", t + "/bases2", norte));
            if (profileLine(norteOut).empty()) return "norte: " + norteOut;
            const std::string again = setUp(t, shop("centro", "tienda-norte", "marta", t + "/bases2", t + "/srv/otra"));
            if (again[0] != '!' || again.find("/etc/variaciones/centro.ini exists") == std::string::npos)
                return "the first shop's name given again: " + again;
            if (contents(map) != mapBefore || contents(menuEntry("centro")) != entryBefore ||
                contents(centro + "/OSTRANA.db") != dataBefore || fs::exists(t + "/srv/otra"))
                return "the second shop changed the first one";
            const gid_t grupoNorte = groupId("tienda-norte");
            const std::string mapNorte = mapOf(profileLine(norteOut));
            out += " " + test_support::InChild(
                             [&]() -> std::string {
                                 const std::string started = start(marta, mapNorte);
                                 if (started != "OK") return started;
                                 ado::DataSources::SetPath(mapNorte);
                                 ado::Connection cn;
                                 cn.Open(kConnect);
                                 return cn.Execute("SELECT V FROM T WHERE Id = 1")->Fields(0L).Value().toString();
                             },
                             as(kMarta, grupoNorte))
                             .text;
            // Marta, of the other shop, cannot reach the first shop's data.
            out += test_support::InChild([&] { return write(map, "UPDATE T SET V = 0"); }, as(kMarta, grupoNorte))
                               .text == "OK"
                       ? " written"
                       : " refused";

            // Luis, of both shops, whose profile names norte's map, starts
            // each shop from its menu entry and adds to what he finds there.
            for (const auto& [tienda, add] : {std::pair{"centro", 10}, std::pair{"norte", 100}}) {
                const auto [mapa, parametros] = startedFromMenu(tienda, mapNorte, t + "/bin");
                out += " ";
                out += test_support::InChild(
                                 [&]() -> std::string {
                                     const std::string started = start(luis, mapa);
                                     if (started != "OK") return started;
                                     const ParametrosInicio p = LeeParametrosInicio(parametros);
                                     ado::DataSources::SetPath(mapa);
                                     ado::Connection cn;
                                     cn.Open("PROVIDER=SQLOLEDB;Server=" + p.Server + ";Database=" + p.DbName +
                                             ";UId=sa;Pwd=x;");
                                     cn.Execute("UPDATE T SET V = V + " + std::to_string(add));
                                     return std::string(tienda) + ":";
                                 },
                                 test_support::Account{kLuis, kLuis, {grupo, grupoNorte}})
                           .text;
                out += valueIn(centro + "/OSTRANA.db") + "/" + valueIn(norte + "/OSTRANA.db");
            }
            return out;
        },
        std::nullopt, ownAccountsAndMenu(t + "/scratch"));
    if (result.Unprepared()) GTEST_SKIP() << "no mount namespace here";
    ASSERT_TRUE(result.Succeeded()) << result.status;
    EXPECT_EQ(result.text, "OK OK 4 50 refused centro:14/50 norte:14/150");
    EXPECT_FALSE(fs::exists("/etc/variaciones/centro.ini")) << "the map outlived the test's own /etc";
    EXPECT_FALSE(fs::exists(menuEntry("centro"))) << "the menu entry outlived the test's own /usr/local/share";
}

// An account's write into a point of sale's prices, inside its transaction;
// with a small cache it spills its changes into the file first.
std::string priceWrite(bool spill) {
    return std::string(spill ? "PRAGMA cache_size = 5; " : "") + "BEGIN; UPDATE V_MA_PRECIOS SET Precio = Precio * 3";
}

// The write killed inside its transaction: its journal stays beside the file.
bool killedWrite(const std::string& file, uid_t uid, bool spill) {
    return test_support::InChild(
               [&]() -> std::string {
                   testing_support::SqliteFile db(file);
                   db.Execute(priceWrite(spill));
                   ::_exit(0);  // the connection's end would roll it back
               },
               test_support::Account{uid, uid})
        .Succeeded();
}

// The write holding its transaction open until the test ends it.
class Writer {
public:
    Writer(const std::string& file, uid_t uid, bool spill) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
            std::optional<testing_support::SqliteFile> db;
            try {
                db.emplace(file);
                db->Execute(priceWrite(spill));
            } catch (...) {
                ::_exit(3);
            }
            if (::write(fds[1], "w", 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char c;
        ready_ = pid_ > 0 && ::read(fds[0], &c, 1) == 1;
        ::close(fds[0]);
    }
    ~Writer() { End(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    bool Ready() const { return ready_; }
    void End() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Makes the journal left beside `database` name `file` as its super-journal,
// as a transaction over several databases writes it: the rollback then
// removes that file unless a journal still names it.
void nameSuperJournal(const std::string& database, const std::string& file) {
    const std::string header = contents(database).substr(16, 2);
    const uint32_t pageSize = static_cast<unsigned char>(header[0]) << 8 | static_cast<unsigned char>(header[1]);
    std::string record;
    const auto bigEndian = [&record](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) record += static_cast<char>(v >> shift & 0xff);
    };
    bigEndian(0x40000000 / pageSize + 1);  // the lock page's number marks the record
    record += file;
    bigEndian(static_cast<uint32_t>(file.size()));
    uint32_t sum = 0;
    for (const unsigned char c : file) sum += c;
    bigEndian(sum);
    for (const unsigned char c : {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7}) record += static_cast<char>(c);
    std::ofstream(database + "-journal", std::ios::app | std::ios::binary) << record;
}

std::string listPrices(const std::string& file) {
    std::string out;
    for (const auto& row :
         testing_support::SqliteFile(file).Query("SELECT * FROM V_MA_PRECIOS ORDER BY IdLista, TipoLista, IdArticulo"))
        for (const auto& v : row) out += v.value_or("NULL") + (&v == &row.back() ? "\n" : "|");
    return out;
}

// The set-up copies each database as it was at its last commit: past a hot
// journal an account's killed write left beside it, and past a write still
// inside its transaction; a write holding the file stops it, naming the
// database and writing no map, and once the removal it printed is run and
// the write ended, the set-up runs whole. A journal is rolled back with its
// owner's rights: one naming a file of root's as its super-journal leaves
// that file.
TEST(SharedSetUpTest, TheSetUpCopiesEachDatabaseAsItWasAtItsLastCommit) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for accounts of its own";
    testing_support::TempDir dir{"var-shop"};
    const std::string t = dir.Path().string();
    ::chmod(t.c_str(), 0755);
    fs::create_directory(t + "/scratch");
    const std::string victim = t + "/root-only";
    std::ofstream(victim) << "root's";
    const struct {
        const char* caso;
        bool spill, dies, stops;
        bool namesRootsFile = false;  // the journal names a file of root's as its super-journal
    } casos[] = {
        {"a hot journal of a killed write", true, true, false},
        {"a write inside its transaction", false, false, false},
        {"a write that spilled into the file", true, false, true},
        {"a hot journal that names a file of root's", true, true, true, true},
    };
    const auto result = test_support::InChild(
        [&]() -> std::string {
            std::string out;
            int i = 0;
            for (const auto& c : casos) {
                const std::string n = std::to_string(++i), bases = t + "/bases" + n, datos = t + "/srv/tienda" + n;
                // The demo's shop, in a folder of ana's.
                testing_support::BuildDemoDataFolder(bases, testing_support::TestSchemaDir());
                for (const auto& f : fs::recursive_directory_iterator(bases))
                    if (::chown(f.path().c_str(), kAna, kAna) != 0) return "no chown";
                if (::chown(bases.c_str(), kAna, kAna) != 0) return "no chown";
                const std::string before = listPrices(bases + "/POS1.db"), fileBefore = contents(bases + "/POS1.db");
                std::optional<Writer> writer;
                if (c.dies ? !killedWrite(bases + "/POS1.db", kAna, c.spill)
                           : !writer.emplace(bases + "/POS1.db", kAna, c.spill).Ready())
                    return out + c.caso + ": the write did not start";
                if (c.spill && contents(bases + "/POS1.db") == fileBefore)
                    return out + c.caso + ": nothing spilled into the file";
                if (c.namesRootsFile) nameSuperJournal(bases + "/POS1.db", victim);
                const Values values = shop("tienda" + n, "tienda-" + n, "ana", bases, datos);
                std::string setUpOut = setUp(t, values);
                if (c.stops) {
                    const std::string map = "/etc/variaciones/tienda" + n + ".ini";
                    const std::string prompt = "Before running it again, remove what it made:";
                    const size_t removal = setUpOut.find(prompt);
                    if (setUpOut[0] != '!' || setUpOut.find(bases + "/POS1.db is not copied") == std::string::npos ||
                        removal == std::string::npos || fs::exists(map) || fs::exists(menuEntry("tienda" + n)))
                        return out + c.caso + ": " + setUpOut;
                    if (c.namesRootsFile) {
                        if (contents(victim) != "root's") out += std::string(c.caso) + ": root's file is gone\n";
                        continue;
                    }
                    const std::string removed =
                        shell(setUpOut.substr(removal + prompt.size(), setUpOut.find('\n', removal) - removal -
                                                                           prompt.size()));
                    if (!removed.empty() || fs::exists(datos)) return out + c.caso + ": removal " + removed;
                    if (writer) writer->End();
                    setUpOut = setUp(t, values);
                }
                if (profileLine(setUpOut).empty()) return out + c.caso + ": " + setUpOut;
                if (listPrices(datos + "/POS1.db") != before)
                    out += std::string(c.caso) + ": the copy holds prices no commit gave\n";
            }
            return out;
        },
        std::nullopt, ownAccountsAndMenu(t + "/scratch"));
    if (result.Unprepared()) GTEST_SKIP() << "no mount namespace here";
    ASSERT_TRUE(result.Succeeded()) << result.status;
    EXPECT_EQ(result.text, "");
}

// A step that fails stops the set-up there: nothing after it runs, so no
// group, data folder, map or menu entry is made and no line is printed for
// the accounts.
TEST(SharedSetUpTest, AFailingStepStopsTheSetUpWhole) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for accounts of its own";
    testing_support::TempDir dir{"var-shop"};
    const std::string t = dir.Path().string();
    ::chmod(t.c_str(), 0755);
    for (const char* f : {"/scratch", "/bases", "/srv", "/srv/usada"}) fs::create_directory(t + f);
    makeDatabase(t + "/bases/OSTRANA.db", 1);
    std::ofstream(t + "/srv/usada/otra.db") << "another shop's";
    Values sinCuentas = shop("sur", "tienda-sur", "", t + "/bases", t + "/srv/sur");
    const struct {
        const char* caso;
        Values values;
        const char* why;
    } casos[] = {
        {"the file as printed", {}, "TIENDA has no value"},
        {"no accounts", sinCuentas, "CUENTAS has no value"},
        {"the data folder exists", shop("sur", "tienda-sur", "ana", t + "/bases", t + "/srv/usada"),
         "/srv/usada exists: give a data folder that does not."},
        {"a relative data folder", shop("sur", "tienda-sur", "ana", t + "/bases", "srv/sur"), "DATOS is a path from /."},
    };
    const auto result = test_support::InChild(
        [&]() -> std::string {
            std::string out;
            for (const auto& c : casos) {
                const std::string stopped = setUp(t, c.values);
                if (stopped[0] != '!' || stopped.find(c.why) == std::string::npos ||
                    stopped.find("nothing after that step ran") == std::string::npos ||
                    stopped.find("remove what it made") != std::string::npos || !profileLine(stopped).empty() ||
                    groupId("tienda-sur") != static_cast<gid_t>(-1) || fs::exists(t + "/srv/sur") ||
                    fs::exists("/etc/variaciones/sur.ini") || fs::exists(menuEntry("sur")) ||
                    contents(t + "/srv/usada/otra.db") != "another shop's" || fs::exists(t + "/srv/usada/OSTRANA.db"))
                    out += std::string(c.caso) + ": " + stopped + "\n";
            }
            return out;
        },
        std::nullopt, ownAccountsAndMenu(t + "/scratch"));
    if (result.Unprepared()) GTEST_SKIP() << "no mount namespace here";
    ASSERT_TRUE(result.Succeeded()) << result.status;
    EXPECT_EQ(result.text, "");
}

// A folder or map the user names that the shop's group writes in, or a
// folder above the program folder, is offered no command: the refusal names
// the group and its accounts and says the choice in words. After it, the
// group still writes its databases.
TEST(SharedSetUpTest, AShopsSharedFoldersAreOfferedNoCommand) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for accounts of its own";
    testing_support::TempDir dir{"var-shop"};
    const std::string t = dir.Path().string();
    ::chmod(t.c_str(), 0755);
    fs::create_directory(t + "/scratch");
    const std::string ana = ownFolder(t, kAna);
    // A shop's folder, holding its database and, when asked, its map.
    auto shop = [&](const std::string& folder, uid_t owner, bool withMap) {
        fs::create_directories(folder);
        makeDatabase(folder + "/OSTRANA.db", 1);
        if (withMap) std::ofstream(folder + "/datasources.ini") << "[LOCAL]\nfolder=" << folder << "\n";
        for (const char* f : {"/OSTRANA.db", "/datasources.ini"})
            if (fs::exists(folder + f)) {
                EXPECT_EQ(::chown((folder + f).c_str(), owner, kTienda), 0);
                ::chmod((folder + f).c_str(), 0660);
            }
        EXPECT_EQ(::chown(folder.c_str(), owner, kTienda), 0);
        ::chmod(folder.c_str(), 02775);
    };
    shop(t + "/tienda1", 0, true);
    shop(t + "/tienda2", 0, true);
    shop(t + "/propia", kAna, true);
    shop(t + "/home-tienda", 0, false);
    const std::string anaInShop = t + "/home-tienda/ana";
    fs::create_directory(anaInShop);
    ASSERT_EQ(::chown(anaInShop.c_str(), kAna, kAna), 0);
    ::chmod(anaInShop.c_str(), 0700);
    const struct {
        const char* caso;
        std::string programa, mapa;  // VAR_DATA_DIR and VAR_DATASOURCES
        std::string carpeta;         // the shop's folder that is named
        const char* otra;            // the choice the refusal words
    } casos[] = {
        {"the map in a shop's folder, root's", ana, t + "/tienda1/datasources.ini", t + "/tienda1",
         "Indique otro mapa en la variable VAR_DATASOURCES o, si lo comparten varias cuentas, siga el procedimiento "
         "\"A shop shared by several accounts\" del README."},
        {"the map in another shop's folder", ana, t + "/tienda2/datasources.ini", t + "/tienda2",
         "siga el procedimiento \"A shop shared by several accounts\" del README."},
        {"the map in the user's own shop folder", ana, t + "/propia/datasources.ini", t + "/propia",
         "siga el procedimiento \"A shop shared by several accounts\" del README."},
        {"the program folder inside root's shop folder", anaInShop, "", t + "/home-tienda",
         "Indique otra carpeta en la variable VAR_DATA_DIR."},
    };
    const auto run = test_support::InChild(
        [&]() -> std::string {
            std::string out;
            for (const auto& c : casos) {
                const std::string refusal =
                    test_support::InChild([&] { return start(c.programa, c.mapa); }, as(kAna, kTienda)).text;
                const std::string who = "en " + c.carpeta + " puede escribir el grupo tienda (ana, luis)";
                static const std::regex command(R"(\b(chmod|setfacl|rm|rmdir|sudo|install|cp|mkdir)\b)");
                if (refusal.find(who) == std::string::npos || refusal.find(c.otra) == std::string::npos ||
                    std::regex_search(refusal, command))
                    out += std::string(c.caso) + ": " + refusal + "\n";
                // Luis, of the shop's group, still writes its database.
                std::ofstream(t + "/scratch/map.ini") << "[LOCAL]\nfolder=" << c.carpeta << "\n";
                const std::string written =
                    test_support::InChild([&] { return write(t + "/scratch/map.ini", "UPDATE T SET V = V + 1"); },
                                          as(kLuis, kTienda))
                        .text;
                if (written != "OK") out += std::string(c.caso) + ": luis cannot write: " + written + "\n";
            }
            return out;
        },
        std::nullopt,
        [&] {
            return test_support::OwnAccounts(t + "/scratch", kPasswd,
                                             std::string(kPrivateGroups) + "tienda:x:42010:ana,luis\n");
        });
    if (run.Unprepared()) GTEST_SKIP() << "no mount namespace here";
    ASSERT_TRUE(run.Succeeded()) << run.status;
    EXPECT_EQ(run.text, "");
}

}  // namespace
