#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lookup/AnchosConsulta.h"
#include "runtime/Errors.h"
#include "suite/App.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

class AnchosTest : public ::testing::Test {
protected:
    void SetUp() override { suite::App::SetPath(dir.Path().string()); }
    void TearDown() override { suite::App::Reset(); }
    testing_support::TempDir dir{"var-anchos"};
    fs::path archivo = dir / kArchivoAnchos;
};

TEST_F(AnchosTest, WritesAndReadsBackOneLinePerTable) {
    EXPECT_TRUE(GrabaAnchosConsulta("V_MV_TROPA", "1529.188|1575.081|"));
    EXPECT_EQ(testing_support::ReadFile(archivo), "\"V_MV_TROPA\",\"1529.188|1575.081|\"\r\n");
    EXPECT_TRUE(GrabaAnchosConsulta("VT_CLIENTES", "10|20|"));
    EXPECT_TRUE(GrabaAnchosConsulta("v_mv_tropa", "5|"));
    EXPECT_EQ(testing_support::ReadFile(archivo), "\"VT_CLIENTES\",\"10|20|\"\r\n\"v_mv_tropa\",\"5|\"\r\n");
    EXPECT_FALSE(fs::exists(dir / kArchivoAnchosAux));

    std::vector<std::string> lineas;
    ASSERT_TRUE(LeeLineasAnchos("V_MV_TROPA", lineas));
    EXPECT_EQ(lineas, std::vector<std::string>{"5|"});
    EXPECT_DOUBLE_EQ(LeeAncho("1529.188"), 1529.188);
    EXPECT_DOUBLE_EQ(LeeAncho("1529,188"), 1529.188);
    EXPECT_THROW(LeeAncho("ancho"), vb::RuntimeError);

    fs::remove(archivo);
    lineas.clear();
    EXPECT_FALSE(LeeLineasAnchos("V_MV_TROPA", lineas));
}

// A disk that fills up while the new file is written (a file-size limit in a
// child process): the write is refused and the original stays whole.
TEST_F(AnchosTest, AFullDiskKeepsTheOriginalFile) {
    std::string original;
    for (int i = 0; i < 120; ++i) original += "\"TABLA_" + std::to_string(i) + "\",\"1000|2000|3000|\"\r\n";
    std::ofstream(archivo, std::ios::binary) << original;
    ASSERT_GT(original.size(), 3u * 1024);

    pid_t hijo = fork();
    ASSERT_NE(hijo, -1);
    if (hijo == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limite {1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limite);
        _exit(GrabaAnchosConsulta("NUEVA", "1|2|3|") ? 1 : 0);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "the cut-off write was reported as done";
    EXPECT_EQ(testing_support::ReadFile(archivo), original);
    EXPECT_FALSE(fs::exists(dir / kArchivoAnchosAux));

    // With room again the same write goes through.
    EXPECT_TRUE(GrabaAnchosConsulta("NUEVA", "1|2|3|"));
    EXPECT_EQ(testing_support::ReadFile(archivo), original + "\"NUEVA\",\"1|2|3|\"\r\n");
}

// A read-only widths file in a folder the user may write: replacing it
// through the temporary file would get round its protection.
TEST_F(AnchosTest, AFileTheUserMayNotWriteIsNotReplaced) {
    std::ofstream(archivo, std::ios::binary) << "\"A\",\"1|\"\r\n";
    fs::permissions(dir.Path(), fs::perms::all);
    fs::permissions(archivo, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    pid_t hijo = fork();
    ASSERT_NE(hijo, -1);
    if (hijo == 0) {
        // The superuser may write every file: run as an ordinary user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        // The folder itself is writable: only the file's protection may refuse.
        if (access(dir.Path().c_str(), W_OK | X_OK) != 0) _exit(3);
        _exit(GrabaAnchosConsulta("B", "2|") ? 1 : 0);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(testing_support::ReadFile(archivo), "\"A\",\"1|\"\r\n");
    fs::permissions(archivo, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace

namespace {

// A widths file that cannot be read is not replaced by one holding only
// the new line (the other tables' widths would be lost).
TEST_F(AnchosTest, AFileThatCannotBeReadIsNotReplaced) {
    std::ofstream(archivo, std::ios::binary) << "\"A\",\"1|\"\r\n";
    fs::permissions(dir.Path(), fs::perms::all);
    fs::permissions(archivo, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    pid_t hijo = fork();
    ASSERT_NE(hijo, -1);
    if (hijo == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        _exit(GrabaAnchosConsulta("B", "2|") ? 1 : 0);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    fs::permissions(archivo, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(testing_support::ReadFile(archivo), "\"A\",\"1|\"\r\n");
}

}  // namespace
