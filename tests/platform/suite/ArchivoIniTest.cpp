/*
 * Checks how ClsArchivoIni reads and writes INI settings, down to the exact bytes left on disk.
 * SetUp points App at a temporary folder, so a bare file name given to LeeIni or GrabaIni lands
 * there, and TearDown resets that shared path. Tests seed files through the folder helper, call
 * the class, then compare either the value LeeIni returns or the raw content. Raw comparison
 * matters because a wrong encoding or line end could survive a round trip through the class
 * unnoticed. The last tests cover file permissions and rely on POSIX calls.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TempFolder.h"
#include "suite/App.h"
#include "suite/ClsArchivoIni.h"

namespace suite {
namespace {

namespace fs = std::filesystem;

class SuiteArchivoIniTest : public ::testing::Test {
protected:
    void SetUp() override { App::SetPath(dir.path()); }
    void TearDown() override { App::Reset(); }

    // Directory iteration has no defined order, so compare the result directly only when at most
    // one name is expected.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        return names;
    }

    testing::TempFolder dir;
    ClsArchivoIni ini;
};

TEST_F(SuiteArchivoIniTest, MissingFileSectionOrKeyGivesTheDefault) {
    // Here the file does not exist yet; the later calls fall back to the default for a missing
    // key, then for a missing section.
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "PC|ANA", "FlatToolbars", "1"), "1");
    dir.write("mq731hx.ini", "[PC|ANA]\r\nOtra=2\r\n");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "PC|ANA", "FlatToolbars", "1"), "1");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "PC|PEPE", "Otra", "x"), "x");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "PC|ANA", "Otra", "x"), "2");
}

TEST_F(SuiteArchivoIniTest, NewFileIsWindows1252WithCrLf) {
    ASSERT_TRUE(ini.GrabaIni("MQ731hx.INI", "PC01|JOSÉ_PEÑA", "Descripción", "Año € 5"));
    // The literal is split before A because a hex escape takes every hex digit that follows, so
    // \xD1A would be read as one escape. In Windows-1252 the euro sign is the single byte 80.
    EXPECT_EQ(dir.read("MQ731hx.INI"), "[PC01|JOS\xC9_PE\xD1" "A]\r\nDescripci\xF3n=A\xF1o \x80 5\r\n");
    // Matching ignores case for accented letters too: é finds É and ñ finds Ñ, so ASCII-only
    // folding would fail here.
    EXPECT_EQ(ini.LeeIni("MQ731hx.INI", "pc01|josé_peña", "DESCRIPCIÓN", ""), "Año € 5");
}

TEST_F(SuiteArchivoIniTest, ReadsAWindowsFileWithAccentsAndCrLf) {
    dir.write("mq731hx.ini", "[ANA_GESTIONFont]\r\nFont = Tahoma \r\n[ANA_GESTIONStyles]\r\nStyles=2\r\n"
                             "[Configuraci\xF3n]\r\nNombre=Mu\xF1oz\r\n");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "ANA_GESTIONFont", "Font", "Segoe UI"), "Tahoma");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "ana_gestionstyles", "styles", "4"), "2");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "Configuración", "Nombre", ""), "Muñoz");
}

TEST_F(SuiteArchivoIniTest, FileNameMatchesWithoutRegardToCase) {
    dir.write("Mq731HX.Ini", "[PC|ANA]\r\nFlatToolbars=0\r\n");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "PC|ANA", "FlatToolbars", "1"), "0");
    ASSERT_TRUE(ini.GrabaIni("MQ731hx.INI", "PC|ANALimpiarPantallaDeArticulos", "Valor", "1"));
    // The write used a third spelling of the name, yet it must update the existing file and keep
    // its spelling, not create a second file beside it.
    EXPECT_EQ(entries(), std::vector<std::string>{"Mq731HX.Ini"});
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "PC|ANALimpiarPantallaDeArticulos", "Valor", "0"), "1");
}

TEST_F(SuiteArchivoIniTest, SectionsDifferingAfterBarOrUnderscoreStayApart) {
    // One section name is a prefix of the other in both pairs, so matching by prefix, or stopping
    // at the bar or underscore, would mix up their values.
    ASSERT_TRUE(ini.GrabaIni("mq731hx.ini", "PC|ANA", "Valor", "a"));
    ASSERT_TRUE(ini.GrabaIni("mq731hx.ini", "PC|ANALimpiarPantallaDeArticulos", "Valor", "b"));
    ASSERT_TRUE(ini.GrabaIni("mq731hx.ini", "ANA_G", "Valor", "c"));
    ASSERT_TRUE(ini.GrabaIni("mq731hx.ini", "ANA_GStyles", "Valor", "d"));
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "PC|ANA", "Valor"), "a");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "pc|analimpiarpantalladearticulos", "Valor"), "b");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "ANA_G", "Valor"), "c");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "ANA_GSTYLES", "Valor"), "d");
}

TEST_F(SuiteArchivoIniTest, WritingChangesOnlyItsOwnLine) {
    const std::string before =
        "; ajustes del puesto\n"
        "[PC|ANA]\n"
        "FlatToolbars=1\n"
        "Valor = 0 \n"
        "\n"
        "[Otra]\r\n"
        "Valor=9\r\n";
    // Line ends are mixed on purpose. Replacing the value turns "Valor = 0 " into "Valor=1": the
    // key keeps the file's spelling, not the caller's VALOR, the blanks go, and the line keeps its
    // LF.
    dir.write("mq731hx.ini", before);
    ASSERT_TRUE(ini.GrabaIni("mq731hx.ini", "PC|ANA", "VALOR", "1"));
    EXPECT_EQ(dir.read("mq731hx.ini"),
              "; ajustes del puesto\n[PC|ANA]\nFlatToolbars=1\nValor=1\n\n[Otra]\r\nValor=9\r\n");
    // A new key goes after the section's last line, before its blank lines.
    ASSERT_TRUE(ini.GrabaIni("mq731hx.ini", "pc|ana", "Font", "Arial"));
    // The added line ends in CRLF even though its neighbours end in LF.
    EXPECT_EQ(dir.read("mq731hx.ini"),
              "; ajustes del puesto\n[PC|ANA]\nFlatToolbars=1\nValor=1\nFont=Arial\r\n\n[Otra]\r\nValor=9\r\n");
    // A new section goes at the end, after a last line that had no line end.
    dir.write("b.ini", "[A]\r\nx=1");
    ASSERT_TRUE(ini.GrabaIni("b.ini", "B", "y", "2"));
    EXPECT_EQ(dir.read("b.ini"), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
}

TEST_F(SuiteArchivoIniTest, ValuesReadTrimmedAndUnquoted) {
    dir.write("a.ini", "[S]\r\nVacio=\r\nComillas=\" con blancos \"\r\nSimple='x'\r\nDoble=1\r\nDoble=2\r\n");
    // A key present with no value yields the empty string; the default is only for a missing key.
    EXPECT_EQ(ini.LeeIni("a.ini", "S", "Vacio", "def"), "");
    // Quotes are removed after trimming, so blanks inside them survive.
    EXPECT_EQ(ini.LeeIni("a.ini", "S", "Comillas", ""), " con blancos ");
    EXPECT_EQ(ini.LeeIni("a.ini", "S", "Simple", ""), "x");
    // With a duplicated key, the first one wins.
    EXPECT_EQ(ini.LeeIni("a.ini", "S", "Doble", ""), "1");
}

TEST_F(SuiteArchivoIniTest, RefusesTextThatWouldBreakTheFile) {
    dir.write("a.ini", "[S]\r\nk=1\r\n");
    // Accepting this value would add a section of its own to the file. The next calls refuse an
    // equals sign in a key, a closing bracket in a section and a blank key.
    EXPECT_FALSE(ini.GrabaIni("a.ini", "S", "k", "2\r\n[Inyectada]\r\nx=1"));
    EXPECT_FALSE(ini.GrabaIni("a.ini", "S", "k=2", "3"));
    EXPECT_FALSE(ini.GrabaIni("a.ini", "S]x", "k", "3"));
    EXPECT_FALSE(ini.GrabaIni("a.ini", "S", " ", "3"));
    EXPECT_EQ(dir.read("a.ini"), "[S]\r\nk=1\r\n");
}

TEST_F(SuiteArchivoIniTest, PathWithFolderIsUsedAsGivenAndNoTemporaryFileIsLeft) {
    testing::TempFolder other;
    ASSERT_TRUE(ini.GrabaIni(other.file("x.ini"), "S", "k", "v"));
    EXPECT_EQ(other.read("x.ini"), "[S]\r\nk=v\r\n");
    // Nothing may appear in App's folder when the name carries its own path.
    EXPECT_TRUE(entries().empty());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(other.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"x.ini"});
}

TEST_F(SuiteArchivoIniTest, UnwritableFolderReportsFailure) {
    EXPECT_FALSE(ini.GrabaIni(dir.file("no-such-folder/x.ini"), "S", "k", "v"));
}

TEST_F(SuiteArchivoIniTest, ALoneCarriageReturnEndsALine) {
    // Files from old editors: lines ended by a CR alone, the last one too.
    dir.write("mq731hx.ini", "[S]\rA=1\r[T]\r\nB=2\r");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "S", "A", "x"), "1");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "T", "B", "x"), "2");
    ASSERT_TRUE(ini.GrabaIni("mq731hx.ini", "T", "C", "3"));
    ASSERT_TRUE(ini.GrabaIni("mq731hx.ini", "S", "A", "4"));
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "T", "C", "x"), "3");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "T", "B", "x"), "2");
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "S", "A", "x"), "4");
    // Existing lone CRs are kept, and the final one counts as a line end, so C=3 follows it
    // directly with no extra break.
    EXPECT_EQ(dir.read("mq731hx.ini"), "[S]\rA=4\r[T]\r\nB=2\rC=3\r\n");
}

// A settings file another account can write is read as absent; what the
// program writes is the user's alone, and a file it replaces never becomes
// writable by others.
TEST_F(SuiteArchivoIniTest, AFileOthersCanWriteIsReadAsAbsent) {
    dir.write("mq731hx.ini", "[S]\r\nA=1\r\n");
    fs::permissions(dir.file("mq731hx.ini"), fs::perms::all);
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "S", "A", "x"), "x");
    fs::permissions(dir.file("mq731hx.ini"), fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    EXPECT_EQ(ini.LeeIni("mq731hx.ini", "S", "A", "x"), "1");
    ASSERT_TRUE(ini.GrabaIni("mq731hx.ini", "S", "A", "2"));
    // Removing group and other write from 0777 leaves 0755, and rewriting the file must preserve
    // that mode.
    EXPECT_EQ(fs::status(dir.file("mq731hx.ini")).permissions(), fs::perms(0755));
    // With the mask cleared, the 0600 expected below can only come from the mode the class asks
    // for, not from the process's umask.
    const mode_t mask = ::umask(0);
    ASSERT_TRUE(ini.GrabaIni("nuevo.ini", "S", "A", "2"));
    ::umask(mask);
    EXPECT_EQ(fs::status(dir.file("nuevo.ini")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SuiteArchivoIniTest, AFileTheUserMayNotWriteIsNotReplaced) {
    // The folder is writable, the file is not: the check must not depend on
    // running as an ordinary user, so the write runs in a child that is one.
    dir.write("mq731hx.ini", "[S]\r\nA=1\r\n");
    // An open folder would let a rename over the file succeed, so only a check of the file itself
    // can stop the write.
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(dir.file("mq731hx.ini"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit so that it never returns into the test framework or runs the
    // fixture's destructors on the parent's folder.
    if (child == 0) {
        // The group must change first, since a process that has given up root can no longer change
        // it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(ClsArchivoIni().GrabaIni(dir.file("mq731hx.ini"), "S", "A", "2") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced, 3: could not drop privileges";
    EXPECT_EQ(dir.read("mq731hx.ini"), "[S]\r\nA=1\r\n");
    fs::permissions(dir.file("mq731hx.ini"), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace suite
