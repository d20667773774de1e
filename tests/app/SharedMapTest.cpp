#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "suite/App.h"
#include "support/Accounts.h"
#include "support/InChild.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Accounts of the test's own: ana and luis, each with a private group, both
// members of the shop's group.
constexpr uid_t kAna = 42001, kLuis = 42002;
constexpr gid_t kTienda = 42010;
const char* const kPasswd = "ana:x:42001:42001::/nonexistent:/bin/sh\nluis:x:42002:42002::/nonexistent:/bin/sh\n";
const char* const kGroup = "ana:x:42001:\nluis:x:42002:\ntienda:x:42010:ana,luis\n";

test_support::Account as(uid_t uid) { return {uid, uid, {kTienda}}; }

// The start as one account, with its own program folder and the map given.
std::string start(const std::string& folder, const std::string& map) {
    ::setenv("VAR_DATA_DIR", folder.c_str(), 1);
    ::setenv("VAR_DATASOURCES", map.c_str(), 1);
    suite::App::Reset();
    try {
        suite::App::Path();
        ado::DataSources::SetPath(suite::App::DataSourceMap());
        return "OK";
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string bracket(const std::string& text, const char* command) {
    std::smatch m;
    const std::regex run(std::string(R"(\(()") + command + R"( [^)]*)\))");
    return std::regex_search(text, m, run) ? m[1].str() : std::string();
}

std::string shell(const std::string& script) {
    std::string out;
    FILE* p = ::popen(("/bin/sh -c '" + std::regex_replace(script, std::regex("'"), "'\\''") + "'").c_str(), "r");
    if (!p) return "!";
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    return ::pclose(p) == 0 ? out : "!" + out;
}

// A shop's data folder is root's and its group's: the group writes its
// databases there, and the map lies beside them. The refusal keeps the
// folder as it is and has the administrator copy the map where only root
// writes; run as printed, both accounts start and work on the shared
// databases, and one account's write killed halfway locks no one out.
TEST(SharedMapTest, TheWayOutKeepsTheDataFolderTheGroupsAndMovesTheMap) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for accounts of its own";
    testing_support::TempDir dir{"var-shared"};
    const std::string t = dir.Path().string();
    ::chmod(t.c_str(), 0755);
    fs::create_directory(t + "/scratch");
    const std::string datos = t + "/datos";
    fs::create_directory(datos);
    ASSERT_EQ(::chown(datos.c_str(), 0, kTienda), 0);
    ASSERT_EQ(::chmod(datos.c_str(), 02775), 0);
    std::ofstream(datos + "/mapa.ini") << "[LOCAL]\nfolder=" << datos << "\n";
    {
        testing_support::SqliteFile db(datos + "/OSTRANA.db", true);
        db.Execute("CREATE TABLE T (Id INTEGER PRIMARY KEY, V INTEGER); INSERT INTO T VALUES (1, 1);");
    }
    for (const char* f : {"/mapa.ini", "/OSTRANA.db"}) {
        ASSERT_EQ(::chown((datos + f).c_str(), 0, kTienda), 0);
        ASSERT_EQ(::chmod((datos + f).c_str(), 0664), 0);
    }
    for (uid_t u : {kAna, kLuis}) {
        const std::string own = t + "/" + std::to_string(u);
        fs::create_directory(own);
        ASSERT_EQ(::chown(own.c_str(), u, u), 0);
        ::chmod(own.c_str(), 0700);
    }
    const std::string ana = t + "/" + std::to_string(kAna), luis = t + "/" + std::to_string(kLuis);
    const std::string connect = "PROVIDER=SQLOLEDB;Server=LOCAL;Database=OSTRANA;UId=sa;Pwd=x;";

    // Everything runs in one child whose /etc and accounts are the test's.
    const auto run = test_support::InChild(
        [&]() -> std::string {
            const auto refused = test_support::InChild([&] { return start(ana, datos + "/mapa.ini"); }, as(kAna));
            const std::string install = bracket(refused.text, "sudo install"), named = bracket(refused.text, "export");
            if (install.empty() || named.empty() || refused.text.find("chmod") != std::string::npos)
                return "offered: " + refused.text;
            // The administrator's part, as printed.
            if (shell("sudo() { \"$@\"; }; " + install) == "!" ) return "failed: " + install;
            const std::string map = shell(named + "; printf %s \"$VAR_DATASOURCES\"");
            struct stat st {};
            if (::stat(datos.c_str(), &st) != 0 || (st.st_mode & 07777) != 02775 || st.st_gid != kTienda)
                return "the data folder changed";
            std::string out;
            for (const auto& [uid, folder] : {std::pair{kAna, ana}, std::pair{kLuis, luis}}) {
                out += test_support::InChild(
                           [&]() -> std::string {
                               const std::string started = start(folder, map);
                               if (started != "OK") return started;
                               ado::Connection cn;
                               cn.Open(connect);
                               cn.Execute("UPDATE T SET V = V + 1 WHERE Id = 1");
                               return "OK";
                           },
                           as(uid))
                           .text +
                       " ";
            }
            // Ana's write dies before its commit, leaving its journal.
            test_support::InChild(
                [&]() -> std::string {
                    start(ana, map);
                    ado::Connection cn;
                    cn.Open(connect);
                    cn.BeginTrans();
                    cn.Execute("UPDATE T SET V = 100 WHERE Id = 1");
                    ::_exit(9);
                },
                as(kAna));
            out += test_support::InChild(
                       [&]() -> std::string {
                           start(luis, map);
                           ado::Connection cn;
                           cn.Open(connect);
                           cn.Execute("UPDATE T SET V = V + 1 WHERE Id = 1");
                           return cn.Execute("SELECT V FROM T WHERE Id = 1")->Fields(0L).Value().toString();
                       },
                       as(kLuis))
                       .text;
            return out;
        },
        std::nullopt, [&] { return test_support::OwnAccounts(t + "/scratch", kPasswd, kGroup); });
    if (run.Unprepared()) GTEST_SKIP() << "no mount namespace here";
    ASSERT_TRUE(run.Succeeded()) << run.status;
    EXPECT_EQ(run.text, "OK OK 4");
    EXPECT_FALSE(fs::exists("/etc/variaciones/mapa.ini")) << "the copy outlived the test's own /etc";
}

}  // namespace
