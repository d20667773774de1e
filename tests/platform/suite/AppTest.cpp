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
    folder(t + "/grupo/.local/share/variaciones", 0770);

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
        {"", "/suelta", "", nullptr, "otros usuarios pueden escribir en "},
        {"", "/grupo", "", nullptr, "otros usuarios pueden escribir en "},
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
    // Nothing is made where the home is missing, nor beside a relative base.
    EXPECT_FALSE(fs::exists(t + "/no"));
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
