#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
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
