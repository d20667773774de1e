/*
 * Checks how workstation settings are read from and written to the ini file, and how they become
 * the start-up parameter text. The section name is built from the workstation and user, cut to 50
 * characters and kept in gSeccionIni, which each test that reads or writes settings fills first.
 * ParametrosDesdeIni writes the connection values as "@key=value;" text, and LeeParametrosInicio
 * takes that text apart again.
 */
#include "core_fixture.h"

#include "runtime/Strings.h"
#include "startup/CommandLine.h"
#include "startup/WorkstationSettings.h"

namespace core_test {
namespace {

using WorkstationSettingsTest = CoreTest;

TEST_F(WorkstationSettingsTest, WithoutTheFileEveryReadGivesItsDefault) {
    gSeccionIni = ArmaSeccionIni();
    EXPECT_EQ(LeeFlatToolbars(), 1.0);
    EXPECT_FALSE(LeeMantenerValores());
    // The blank after some "=" signs belongs to the text itself, as it also stands before the
    // values when they are filled in.
    EXPECT_EQ(ParametrosDesdeIni(), "@server=; @dbname= ; @usuario= ; @Password= ; @ParametroAdicional=; @Caja=1;ostr@");
}

TEST_F(WorkstationSettingsTest, SectionNameIsCutTo50CharactersOnlyWhenLonger) {
    // 25 + 1 + 24 makes exactly 50 characters, the longest name that is kept whole.
    const std::string cincuenta = std::string(25, 'W') + "|" + std::string(24, 'U');
    EXPECT_EQ(RecortaSeccionIni(cincuenta), cincuenta);
    EXPECT_EQ(RecortaSeccionIni(cincuenta + "X"), cincuenta);
    // This name has 51 characters yet comes back whole, so a trailing blank does not count towards
    // the limit.
    EXPECT_EQ(RecortaSeccionIni(cincuenta + " "), cincuenta + " ");
    EXPECT_EQ(vb::Len(RecortaSeccionIni("ÑANDÚ" + std::string(60, 'A'))), 50);
    EXPECT_EQ(ArmaSeccionIni(), RecortaSeccionIni(SeccionEquipoUsuario()));
    EXPECT_NE(SeccionEquipoUsuario().find('|'), std::string::npos);
}

// Stored values lose every "|"; the user and password are decoded.
TEST_F(WorkstationSettingsTest, ValuesAreReadFromTheirSections) {
    gSeccionIni = ArmaSeccionIni();
    // The connection section starts from the uncut name, whereas FlatToolbars is read from the cut
    // one in gSeccionIni.
    const std::string base = SeccionEquipoUsuario() + "BaseDeDatos";
    suite::ClsUtilidades util;
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // first read.
    std::ofstream(fx.dir / "mq731hx.ini") << "[" << gSeccionIni << "]\r\nFlatToolbars=0\r\n"
                                           << "[" << base << "]\r\nServidor=SR|V\r\nDbName=OSTRANA\r\n"
                                           << "Usuario=|" << util.CodificaTexto("ANA") << "|\r\n"
                                           << "UserPassWord=" << util.CodificaTexto("secreta") << "\r\n";
    EXPECT_EQ(LeeFlatToolbars(), 0.0);
    const std::string texto = ParametrosDesdeIni();
    EXPECT_EQ(texto, "@server=SRV; @dbname= OSTRANA; @usuario= ANA; @Password= secreta; @ParametroAdicional=; "
                     "@Caja=1;ostr@");
    const ParametrosInicio p = LeeParametrosInicio(texto);
    // The blank that ParametrosDesdeIni puts before some values is gone after parsing: "@usuario=
    // ANA" gives "ANA".
    EXPECT_EQ(p.Server, "SRV");
    EXPECT_EQ(p.Usuario, "ANA");
    EXPECT_EQ(p.Password, "secreta");
    EXPECT_EQ(p.Caja, "1");
}

TEST_F(WorkstationSettingsTest, KeepValuesFlagIsStoredAsZeroOrOne) {
    gSeccionIni = ArmaSeccionIni();
    GrabaMantenerValores(true);
    EXPECT_TRUE(LeeMantenerValores());
    GrabaMantenerValores(false);
    EXPECT_FALSE(LeeMantenerValores());
    // The default "x" would show up if the key were missing, so this proves that false is stored
    // as "0" and not by removing the key.
    EXPECT_EQ(suite::gIni().LeeIni(kArchivoIni, gSeccionIni + "LimpiarPantallaDeArticulos", "Valor", "x"), "0");
}

}  // namespace
}  // namespace core_test
