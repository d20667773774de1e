/*
 * Checks the reading and writing of BASES.TXT, the list of known databases, byte by byte. Each
 * test points the application path at a temporary folder, writes through RegistrarBaseEnArchivo or
 * puts raw bytes in place, then compares the file or the records LeeArchivoBases returns. A record
 * is one line of five comma-separated fields with name, base and server in the first, second and
 * last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "database/Bases.h"
#include "runtime/Errors.h"
#include "suite/App.h"
#include "testing/TempDir.h"

namespace {

class BasesTest : public ::testing::Test {
protected:
    void SetUp() override { suite::App::SetPath(dir.Path().string()); }
    void TearDown() override { suite::App::Reset(); }

    std::string Ruta() const { return (dir / "BASES.TXT").string(); }
    // Binary mode on both sides keeps \r and \n as they are, which the exact comparisons need.
    std::string Bytes() const {
        std::ifstream in(Ruta(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Escribe(const std::string& bytes) const { std::ofstream(Ruta(), std::ios::binary) << bytes; }

    testing_support::TempDir dir{"bases"};
};

TEST_F(BasesTest, FirstRecordCreatesTheFileWithEmptyCredentials) {
    RegistrarBaseEnArchivo("BASE1 / SRV\\SQL", "base1", "srv\\sql", false);
    EXPECT_EQ(RutaArchivoBases(), Ruta());
    EXPECT_EQ(Bytes(), "BASE1 / SRV\\SQL,base1,,,srv\\sql\r\n");
}

TEST_F(BasesTest, ValuesAreTrimmedAndOracleServersMarked) {
    RegistrarBaseEnArchivo("  ORA / XE  ", " ora ", "xe:1521 ", true);
    EXPECT_EQ(Bytes(), "ORA / XE,ora,,,#xe:1521\r\n");
}

TEST_F(BasesTest, RecordAfterALastLineWithoutBreakStartsALineOfItsOwn) {
    Escribe("A / S,a,u,C0DE,s");
    RegistrarBaseEnArchivo("B / S", "b", "s", false);
    // The missing break is supplied as a lone \r, while the new record ends in \r\n, so the reader
    // must accept both.
    EXPECT_EQ(Bytes(), "A / S,a,u,C0DE,s\rB / S,b,,,s\r\n");

    auto registros = LeeArchivoBases(Ruta());
    ASSERT_EQ(registros.size(), 2u);
    EXPECT_EQ(registros[0].Nombre, "A / S");
    EXPECT_EQ(registros[0].Clave, "C0DE");  // an older record keeps its fields when read
    EXPECT_EQ(registros[1].Nombre, "B / S");
    EXPECT_EQ(registros[1].Servidor, "s");
}

TEST_F(BasesTest, AccentsAreWindows1252OnDiskAndUtf8WhenRead) {
    RegistrarBaseEnArchivo("AÑO / SERVIDOR", "Año", "servidor", false);
    EXPECT_EQ(Bytes(), "A\xD1O / SERVIDOR,A\xF1o,,,servidor\r\n");
    auto registros = LeeArchivoBases(Ruta());
    ASSERT_EQ(registros.size(), 1u);
    EXPECT_EQ(registros[0].Nombre, "AÑO / SERVIDOR");
    EXPECT_EQ(registros[0].Base, "Año");
}

// A comma or line break inside a value would shift the fields or start another record, so the call
// raises an error before touching the file.
TEST_F(BasesTest, ValueThatWouldBreakTheRecordIsRefused) {
    Escribe("A / S,a,,,s\r\n");
    for (const char* servidor : {"srv,1433", "srv\r\nX / Y"}) {
        SCOPED_TRACE(servidor);
        try {
            RegistrarBaseEnArchivo("B / SRV", "b", servidor, false);
            ADD_FAILURE() << "no error";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Number(), vb::err::InvalidProcedureCall);
        }
    }
    EXPECT_EQ(Bytes(), "A / S,a,,,s\r\n");
}

TEST_F(BasesTest, ReaderToleratesBlankLinesShortAndLongRecords) {
    // Mixes \r\n, \r and \n as line ends. Blank lines are skipped, missing fields read as empty, a
    // sixth field is ignored, and a record without a name still counts, which makes four.
    Escribe("\r\nA / S,a\r\n  \r\nB / S , b ,u,k,s:1500,extra\rC / S,c,,,s\n, x,,,y\r\n");
    auto registros = LeeArchivoBases(Ruta());
    ASSERT_EQ(registros.size(), 4u);
    EXPECT_EQ(registros[0].Base, "a");
    EXPECT_EQ(registros[0].Servidor, "");
    EXPECT_EQ(registros[1].Nombre, "B / S");
    EXPECT_EQ(registros[1].Base, "b");
    EXPECT_EQ(registros[1].Servidor, "s:1500");
    EXPECT_EQ(registros[2].Nombre, "C / S");
    EXPECT_EQ(registros[3].Nombre, "");  // listed by nobody, found by an empty name
    EXPECT_EQ(registros[3].Servidor, "y");
}

TEST_F(BasesTest, MissingFileHasNoRecords) {
    EXPECT_TRUE(LeeArchivoBases(Ruta()).empty());
}

}  // namespace
