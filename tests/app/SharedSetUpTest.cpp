#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "suite/App.h"
#include "support/Accounts.h"
#include "support/InChild.h"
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

// What /bin/sh prints running the script; "!" first when it fails.
std::string shell(const std::string& script) {
    const std::string file = fs::temp_directory_path() / ("var-sh-" + std::to_string(::getpid()));
    std::ofstream(file) << script;
    std::string out;
    FILE* p = ::popen(("/bin/sh -e " + file + " 2>&1").c_str(), "r");
    if (!p) return "!";
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    const int status = ::pclose(p);
    fs::remove(file);
    return status == 0 ? out : "!" + out;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The commands of the README's procedure for a shop shared by several
// accounts, as printed: its second indented block.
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
            if (blocks == 2) block += line.substr(4) + "\n";
        } else if (!line.empty()) {
            indented = false;
        }
    }
    return block;
}

// The README's procedure run as printed for one shop, as root (sudo is the
// shell's own command here): the line each account adds to its profile, or
// "!" and what failed.
std::string setUpShop(const std::string& tienda, const std::string& grupo, const std::string& cuentas,
                      const std::string& bases, const std::string& datos) {
    const std::string values = "TIENDA=" + tienda + "\nGRUPO=" + grupo + "\nCUENTAS=\"" + cuentas +
                               "\"\nSERVIDOR=LOCAL\nBASES=" + bases + "\nDATOS=" + datos + "\n";
    const std::string out = shell("sudo() { \"$@\"; }\n" + values + procedure());
    if (!out.empty() && out[0] == '!') return out;
    std::smatch m;
    static const std::regex exported(R"((export VAR_DATASOURCES=\S+)\n?$)");
    return std::regex_search(out, m, exported) ? m[1].str() : "! no export line: " + out;
}

// The map an account's profile line names, read back by the shell.
std::string mapOf(const std::string& profileLine) {
    return shell(profileLine + "\nprintf %s \"$VAR_DATASOURCES\"");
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

// The README's procedure, run as printed for two shops: both accounts of
// the first log in and write; one account's write dies before its commit and
// the other then writes over it; the second shop, and a mistaken repeat of
// the first one's name, leave the first shop's map and databases as they
// were.
TEST(SharedSetUpTest, TheReadmesProcedureRunsAsPrintedAndSurvivesAKilledWrite) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for accounts of its own";
    ASSERT_NE(procedure().find("sudo chmod 2770"), std::string::npos) << "the README's procedure is not found";
    testing_support::TempDir dir{"var-shop"};
    const std::string t = dir.Path().string();
    ::chmod(t.c_str(), 0755);
    fs::create_directory(t + "/scratch");
    for (const char* b : {"/bases1", "/bases2"}) fs::create_directory(t + b);
    makeDatabase(t + "/bases1/OSTRANA.db", 1);
    makeDatabase(t + "/bases2/OSTRANA.db", 50);
    const std::string ana = ownFolder(t, kAna), luis = ownFolder(t, kLuis), marta = ownFolder(t, kMarta);
    const std::string centro = t + "/srv/centro", norte = t + "/srv/norte";

    const auto run = test_support::InChild(
        [&]() -> std::string {
            const std::string line = setUpShop("centro", "tienda-centro", "ana luis", t + "/bases1", centro);
            if (line[0] == '!') return "centro: " + line;
            const std::string map = mapOf(line);
            struct group* g = ::getgrnam("tienda-centro");
            if (!g) return "no group tienda-centro";
            const gid_t grupo = g->gr_gid;
            std::string out;
            for (const auto& [uid, folder] : {std::pair{kAna, ana}, std::pair{kLuis, luis}}) {
                out += test_support::InChild(
                           [&]() -> std::string {
                               const std::string started = start(folder, map);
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

            // The second shop, and the first one's name given again by
            // mistake: the first shop's map and databases stay as they are.
            const std::string mapBefore = contents(map), dataBefore = contents(centro + "/OSTRANA.db");
            const std::string second = setUpShop("norte", "tienda-norte", "marta", t + "/bases2", norte);
            if (second[0] == '!') return "norte: " + second;
            const std::string again = setUpShop("centro", "tienda-norte", "marta", t + "/bases2", t + "/srv/otra");
            if (again[0] != '!') return "the first shop's map was written again";
            if (contents(map) != mapBefore || contents(centro + "/OSTRANA.db") != dataBefore)
                return "the second shop changed the first one";
            struct group* n = ::getgrnam("tienda-norte");
            if (!n) return "no group tienda-norte";
            const std::string mapNorte = mapOf(second);
            out += " " + test_support::InChild(
                             [&]() -> std::string {
                                 const std::string started = start(marta, mapNorte);
                                 if (started != "OK") return started;
                                 ado::DataSources::SetPath(mapNorte);
                                 ado::Connection cn;
                                 cn.Open(kConnect);
                                 return cn.Execute("SELECT V FROM T WHERE Id = 1")->Fields(0L).Value().toString();
                             },
                             as(kMarta, n->gr_gid))
                             .text;
            // Marta, of the other shop, cannot reach the first shop's data.
            out += test_support::InChild([&] { return write(map, "UPDATE T SET V = 0"); }, as(kMarta, n->gr_gid))
                               .text == "OK"
                       ? " written"
                       : " refused";
            return out;
        },
        std::nullopt, [&] { return test_support::OwnAccounts(t + "/scratch", kPasswd, kPrivateGroups); });
    if (run.Unprepared()) GTEST_SKIP() << "no mount namespace here";
    ASSERT_TRUE(run.Succeeded()) << run.status;
    EXPECT_EQ(run.text, "OK OK 4 50 refused");
    EXPECT_FALSE(fs::exists("/etc/variaciones/centro.ini")) << "the map outlived the test's own /etc";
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
