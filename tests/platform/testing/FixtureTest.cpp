/*
 * Checks two helpers the database tests rely on: temporary folders that vanish with their owner,
 * and the writer of the map that leads from a server to its databases.
 */
#include "testing/DemoData.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

TEST(TempDir, IsRemovedWithItsContents) {
    fs::path path;
    {
        TempDir dir("var-fixture");
        path = dir.Path();
        EXPECT_NE(path.filename().string().find("var-fixture-"), std::string::npos);
        fs::create_directories(dir / "a" / "b");
        std::ofstream(dir / "a" / "b" / "c.txt") << "x";
        // From here only the new object may own the folder, and it must be removed once although
        // two objects are destroyed at the brace.
        TempDir moved(std::move(dir));
        EXPECT_EQ(moved.Path(), path);
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(TempDir, KeptWhenAsked) {
    fs::path path;
    ::setenv("VAR_KEEP_TEMP", "1", 1);
    {
        TempDir dir;
        path = dir.Path();
    }
    ::unsetenv("VAR_KEEP_TEMP");
    EXPECT_TRUE(fs::exists(path));
    // Nothing else removes the kept folder.
    fs::remove_all(path);
}

TEST(DataSourceMap, OneSectionPerServerNamingItsFolder) {
    TempDir dir;
    const std::string folder = fs::absolute(dir.Path()).generic_string();
    // The two LOCAL entries share a folder and must merge into one section.
    WriteDataSourceMap(dir / "map.ini", {{"LOCAL", "OSTRANA", dir / "OSTRANA.db"},
                                         {"LOCAL", "POS1", dir / "POS1.db"},
                                         {"OTRO", "POS1", "/srv/datos/POS1.db"}});
    std::ifstream in(dir / "map.ini");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[LOCAL]\nfolder=" + folder + "\n[OTRO]\nfolder=/srv/datos\n"), std::string::npos)
        << text.str();
    // The map records only folders, so a file not named after its database could not be found
    // again.
    EXPECT_THROW(WriteDataSourceMap(dir / "bad.ini", {{"LOCAL", "OSTRANA", dir / "otro.db"}}), std::runtime_error);
}

}  // namespace
}  // namespace testing_support
