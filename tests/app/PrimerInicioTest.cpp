// A workstation without a data-source map: the program says what is missing,
// where it goes and how to open the demo, instead of failing to connect.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "PrimerInicio.h"
#include "suite/App.h"
#include "testing/ScopedEnv.h"
#include "testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;

class PrimerInicioTest : public ::testing::Test {
protected:
    void SetUp() override { suite::App::Reset(); }
    void TearDown() override { suite::App::Reset(); }
    static std::string Variable() {
        const char* v = std::getenv("VAR_DATASOURCES");
        return v ? v : "<sin definir>";
    }

    testing_support::TempDir carpeta{"var-primer-inicio"};
    ScopedEnv dataDir_{"VAR_DATA_DIR", carpeta.Path().string()};
    ScopedEnv dataSources_{"VAR_DATASOURCES", std::nullopt};
};

TEST_F(PrimerInicioTest, WithoutAMapTheMessageNamesItsPlaceAndTheDemo) {
    const std::string aviso = CompruebaConfiguracion();
    const std::string mapa = (carpeta.Path() / "datasources.ini").string();
    for (const std::string& parte :
         {std::string("No hay ninguna base de datos configurada en este puesto."), std::string("mapa de orígenes de datos"),
          mapa, std::string("VAR_DATASOURCES"), (carpeta.Path() / "BASES.TXT").string(),
          std::string("\"Variaciones de Precios (demostración)\""), std::string("variaciones --demo")})
        EXPECT_NE(aviso.find(parte), std::string::npos) << parte;
    EXPECT_EQ(Variable(), "<sin definir>");

    // A variable that names a missing file: that file is what is missing.
    ScopedEnv otro{"VAR_DATASOURCES", (carpeta.Path() / "otro.ini").string()};
    EXPECT_NE(CompruebaConfiguracion().find((carpeta.Path() / "otro.ini").string()), std::string::npos);
}

TEST_F(PrimerInicioTest, AMapInTheProgramFolderOrNamedByTheVariableIsUsed) {
    std::ofstream(carpeta.Path() / "datasources.ini") << "[LOCAL]\nfolder=/srv\n";
    EXPECT_EQ(CompruebaConfiguracion(), "");
    EXPECT_EQ(Variable(), (carpeta.Path() / "datasources.ini").string());

    std::ofstream(carpeta.Path() / "otro.ini") << "[LOCAL]\nfolder=/srv\n";
    ScopedEnv otro{"VAR_DATASOURCES", (carpeta.Path() / "otro.ini").string()};
    EXPECT_EQ(CompruebaConfiguracion(), "");
    EXPECT_EQ(Variable(), (carpeta.Path() / "otro.ini").string());
}

// The map handed on to the data sources and to the suite's programs is the
// one the check judged, at its real path: ".." after a link goes to the
// parent of the link's target.
TEST_F(PrimerInicioTest, TheMapHandedOnIsTheOneJudged) {
    fs::create_directories(carpeta.Path() / "sub" / "dentro");
    fs::create_directory_symlink(carpeta.Path() / "sub" / "dentro", carpeta.Path() / "enlace");
    std::ofstream(carpeta.Path() / "sub" / "otro.ini") << "[LOCAL]\nfolder=/srv\n";
    ScopedEnv otro{"VAR_DATASOURCES", (carpeta.Path() / "enlace" / ".." / "otro.ini").string()};
    EXPECT_EQ(CompruebaConfiguracion(), "");
    EXPECT_EQ(Variable(), (carpeta.Path() / "sub" / "otro.ini").string());
}

}  // namespace
