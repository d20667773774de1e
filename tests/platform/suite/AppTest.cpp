#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "TempFolder.h"
#include "suite/App.h"

namespace suite {
namespace {

// Sets an environment variable for the scope and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class SuiteAppTest : public ::testing::Test {
protected:
    void SetUp() override { App::Reset(); }
    void TearDown() override { App::Reset(); }
};

TEST_F(SuiteAppTest, DataFolderComesFromTheEnvironmentElseTheWritableExecutableFolder) {
    testing::TempFolder dir;
    {
        ScopedEnv env("VAR_DATA_DIR", (dir.path() + "/").c_str());
        EXPECT_EQ(App::Path(), dir.path());
    }
    App::Reset();
    ScopedEnv env("VAR_DATA_DIR", nullptr);
    auto exeFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(App::Path(), exeFolder);
    App::SetPath("/srv/variaciones/");
    EXPECT_EQ(App::Path(), "/srv/variaciones");
}

// The per-user folder tells the program which databases to open: it is
// never a folder another account made or can write in, and it is never
// created where the home is missing.
TEST_F(SuiteAppTest, TheUserFolderIsTheUsersOwnOrRefused) {
    namespace fs = std::filesystem;
    testing::TempFolder dir;
    const std::string t = dir.path();
    auto mode = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    };
    auto folder = [](const std::string& path, mode_t m) {
        std::filesystem::create_directories(path);
        ::chmod(path.c_str(), m);
    };
    folder(t + "/h", 0700);
    folder(t + "/cuenta", 0755);
    folder(t + "/abierta/h", 0755);
    ::chmod((t + "/abierta").c_str(), 0777);
    folder(t + "/pegajosa/h", 0700);
    ::chmod((t + "/pegajosa").c_str(), 01777);
    folder(t + "/suelta/.local/share/variaciones", 0777);

    const struct {
        const char* xdg;
        const char* home;
        const char* cuenta;
        const char* carpeta;  // under t; nullptr: refused
        const char* motivo;   // part of the refusal
    } casos[] = {
        {"", "/h", "/cuenta", "/h/.local/share/variaciones", nullptr},
        {"relativa/datos", "/h", "/cuenta", "/h/.local/share/variaciones", nullptr},
        {"/xdg/datos", "/h", "/cuenta", "/xdg/datos/variaciones", nullptr},
        {"", "", "/cuenta", "/cuenta/.local/share/variaciones", nullptr},
        {"", "relativo", "/cuenta", "/cuenta/.local/share/variaciones", nullptr},
        {"", "/pegajosa/h", "", "/pegajosa/h/.local/share/variaciones", nullptr},
        {"", "", "", nullptr, "HOME"},
        {"", "/no/existe/h", "/cuenta", nullptr, "no existe"},
        {"", "/abierta/h", "", nullptr, "otros usuarios pueden escribir en " },
        {"/abierta/xdg", "/h", "", nullptr, "otros usuarios pueden escribir en "},
        {"", "/suelta", "", nullptr, "variaciones. Quite a los demás el permiso de escritura (chmod go-w "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.xdg) + " | " + c.home + " | " + c.cuenta);
        auto ruta = [&](const char* v) { return *v == '/' ? t + v : std::string(v); };
        const std::string xdg = ruta(c.xdg), home = ruta(c.home), cuenta = ruta(c.cuenta);
        if (c.carpeta) {
            EXPECT_EQ(App::UserDataFolder(xdg, home, cuenta), t + c.carpeta);
            EXPECT_EQ(mode(t + c.carpeta), 0700u);
        } else {
            try {
                App::UserDataFolder(xdg, home, cuenta);
                ADD_FAILURE() << "accepted";
            } catch (const ProgramFolderError& e) {
                EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
            }
        }
    }
    // Nothing is made where the home is missing, nor beside a relative base,
    // nor in a folder others can write.
    EXPECT_FALSE(fs::exists(t + "/no"));
    EXPECT_FALSE(fs::exists(t + "/abierta/xdg"));
    EXPECT_FALSE(fs::exists("relativa"));
}

// Another account makes the folder first (the shared temporary folder of an
// account without a home): its data-source map is never read.
TEST_F(SuiteAppTest, AFolderOfAnotherAccountIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another account";
    testing::TempFolder dir;
    const std::string t = dir.path();
    const uid_t otro = 65534;
    std::filesystem::create_directories(t + "/compartida/.local/share/variaciones");
    ::chmod((t + "/compartida").c_str(), 01777);
    for (const char* p : {"/compartida/.local", "/compartida/.local/share", "/compartida/.local/share/variaciones"})
        ASSERT_EQ(::chown((t + p).c_str(), otro, otro), 0);
    dir.write("compartida/.local/share/variaciones/datasources.ini", "[LOCAL]\nfolder=/srv/otro\n");
    for (const char* p : {"/compartida/.local/share/variaciones", "/compartida/.local"}) {
        SCOPED_TRACE(p);
        try {
            App::UserDataFolder("", t + "/compartida", "");
            ADD_FAILURE() << "accepted";
        } catch (const ProgramFolderError& e) {
            EXPECT_NE(std::string(e.what()).find(t + p + " pertenece a otro usuario"), std::string::npos)
                << e.what();
        }
        // Once the folder itself is the user's, the one above it still is not.
        ASSERT_EQ(::chown((t + "/compartida/.local/share/variaciones").c_str(), 0, 0), 0);
        ::chmod((t + "/compartida/.local/share/variaciones").c_str(), 0700);
        ASSERT_EQ(::chown((t + "/compartida/.local/share").c_str(), 0, 0), 0);
    }
    // Path() refuses it as well, from the environment.
    ScopedEnv data("VAR_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", (t + "/compartida").c_str());
    EXPECT_THROW(App::UserDataFolder(), ProgramFolderError);
}

// A group counts as its owner's alone when the owner is its only member,
// listed or by primary group.
TEST_F(SuiteAppTest, AGroupIsTheOwnersAloneWhenNoOtherAccountBelongsToIt) {
    const uid_t owner = 1000;
    const struct {
        const char* caso;
        GroupMembers grupo;
        const char* nombre;
        bool suyo;
    } casos[] = {
        {"private group", {true, {}, {owner}}, "ana", true},
        {"lists only the owner", {true, {"ana"}, {}}, "ana", true},
        {"primary and listed", {true, {"ana"}, {owner}}, "ana", true},
        {"lists another member", {true, {"ana", "luis"}, {owner}}, "ana", false},
        {"lists only another", {true, {"luis"}, {}}, "ana", false},
        {"another account's primary", {true, {}, {owner, 1001}}, "ana", false},
        {"no member at all", {true, {}, {}}, "ana", false},
        {"unknown group", {false, {}, {}}, "ana", false},
        {"owner without a name", {true, {}, {owner}}, "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(App::GroupHoldsOnly(c.grupo, owner, c.nombre), c.suyo);
    }
}

// Under umask 002 every folder a user makes is writable by the user's private
// group: that is no other user. A group another account belongs to, a folder
// anyone can write, or the folder itself sticky are still refused.
TEST_F(SuiteAppTest, AGroupWritableFolderPassesOnlyWhenTheGroupIsTheOwnersAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to a group of another account";
    testing::TempFolder dir;
    const std::string t = dir.path();
    const gid_t privado = 0;        // root's own group: no other account has it
    const gid_t ajeno = 65534;      // nogroup: the primary group of nobody
    const struct {
        const char* caso;
        const char* sub;  // under the home; "" the home itself, ".." the folder above the home
        mode_t modo;
        gid_t grupo;
        bool aceptada;
    } casos[] = {
        {"folder, private group", ".local/share/variaciones", 0770, privado, true},
        {"home, private group", "", 0775, privado, true},
        {"folder above, private group", "..", 0775, privado, true},
        {"folder, group of another account", ".local/share/variaciones", 0770, ajeno, false},
        {"home, group of another account", "", 0775, ajeno, false},
        {"folder, anyone writes", ".local/share/variaciones", 0777, privado, false},
        {"home, anyone writes", "", 0757, privado, false},
        {"folder above, sticky", "..", 01777, ajeno, true},
        {"folder itself, sticky", ".local/share/variaciones", 01777, privado, false},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string arriba = t + "/c" + std::to_string(n++);
        const std::string home = arriba + "/h";
        std::filesystem::create_directories(home + "/.local/share/variaciones");
        for (const char* p : {"", "/h", "/h/.local", "/h/.local/share", "/h/.local/share/variaciones"})
            ::chmod((arriba + p).c_str(), 0700);
        const std::string cambiada = std::string(c.sub) == ".." ? arriba : home + (*c.sub ? "/" : "") + c.sub;
        ASSERT_EQ(::chown(cambiada.c_str(), 0, c.grupo), 0);
        ASSERT_EQ(::chmod(cambiada.c_str(), c.modo), 0);
        try {
            EXPECT_EQ(App::UserDataFolder("", home, ""), home + "/.local/share/variaciones");
            EXPECT_TRUE(c.aceptada) << "accepted";
        } catch (const ProgramFolderError& e) {
            EXPECT_FALSE(c.aceptada) << e.what();
            EXPECT_NE(std::string(e.what()).find("otros usuarios pueden escribir en " + cambiada), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("chmod go-w " + cambiada), std::string::npos) << e.what();
        }
    }
}

TEST_F(SuiteAppTest, TempFolderPrefersTmpThenTemp) {
    {
        ScopedEnv tmp("tmp", "/var/tmp/a/");
        ScopedEnv temp("temp", "/var/tmp/b");
        EXPECT_EQ(App::TempFolder(), "/var/tmp/a");
    }
    {
        ScopedEnv tmp("tmp", nullptr);
        ScopedEnv temp("temp", "/var/tmp/b");
        EXPECT_EQ(App::TempFolder(), "/var/tmp/b");
    }
    ScopedEnv tmp("tmp", nullptr);
    ScopedEnv temp("temp", nullptr);
    EXPECT_FALSE(App::TempFolder().empty());
}

// The system's folder skips a variable set to "": TMPDIR="" is not the end
// of the search, TMP still counts.
TEST_F(SuiteAppTest, TempFolderSkipsAnEmptySystemVariable) {
    testing::TempFolder dir;
    ScopedEnv tmp("tmp", nullptr);
    ScopedEnv temp("temp", nullptr);
    ScopedEnv tmpdir("TMPDIR", "");
    ScopedEnv upperTmp("TMP", (dir.path() + "/").c_str());
    EXPECT_EQ(App::TempFolder(), dir.path());
}

TEST_F(SuiteAppTest, NamesHaveDefaultsAndTestsCanPinThem) {
    EXPECT_EQ(App::EXEName(), "VARIACIONES");
    EXPECT_EQ(App::Title(), "Variaciones de Precios");
    App::SetEXEName("VELMOR");
    App::SetVersion({1, 0, 133});
    EXPECT_EQ(App::EXEName(), "VELMOR");
    EXPECT_EQ(App::Version().Revision, 133);
    App::Reset();
    EXPECT_EQ(App::EXEName(), App::kEXEName);
}

}  // namespace
}  // namespace suite
