/*
 * Checks CargaConfiguracion, which loads the settings table into global variables, repairs the
 * colours and takes some values from the row of the logged user. A test stores settings through
 * the fixture, runs Carga and compares the globals; Tabla shows what the load wrote back to the
 * table. gUsuarioLogeado and the program name must be set before Carga, because the load depends
 * on them. The VAT rate and withholding checks are called without a load and see the settings as
 * they stand at the call.
 */
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "startup/Settings.h"
#include "suite/App.h"

namespace {

using SettingsFixture = settings_test::Fixture;

// Colours are packed with red in the lowest byte: 230 + 243 * 256 + 255 * 65536 = 16774118.
constexpr int32_t kRgb230_243_255 = 16774118;
constexpr int32_t kRgb255_252_229 = 15072511;

class ConfigurationTest : public ::testing::Test {
protected:
    void Carga() { CargaConfiguracion(carpeta); }
    // Reads the stored row, not the global, which tells a repair saved in the table from one that
    // lasts for the run.
    std::string Tabla(const std::string& clave) {
        return fx.Main().Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = '" + clave + "'");
    }

    SettingsFixture fx;
    // Must stay below fx, whose folder its initializer reads. The closing slash is needed because
    // gRutaTareas is expected to be this text followed directly by the file name.
    std::string carpeta = fx.dir.Path().string() + "/";
};

TEST_F(ConfigurationTest, EmptyTableGivesTheStartValuesAndRepairsTheColours) {
    Carga();
    EXPECT_EQ(gTablaConfiguracion, "ta_configuracion");
    EXPECT_FALSE(gMostrarStockEnConsultas);
    EXPECT_FALSE(gUsaMultiplesMonedas);
    EXPECT_FALSE(gMaderera);
    EXPECT_FALSE(gUtilizarFechaDia);
    // This flag is on when its setting is missing, unlike the flags above; it takes a "no" to turn
    // it off.
    EXPECT_TRUE(gModuloOrdenDeTrabajo);
    EXPECT_EQ(gTituloClientes, "");
    EXPECT_EQ(gUnidadKG, "");
    // A missing setting reads as one blank. This value keeps it, while the trimmed titles above
    // end up empty.
    EXPECT_EQ(gCantidadDecimales, " ");
    EXPECT_EQ(gRutaTareas, carpeta + "TVDOCTareas.tlv");
    EXPECT_EQ(gUnidadNegocio, "   1");
    EXPECT_EQ(gPeriodo, 0);
    EXPECT_EQ(gMaxDto, vb::Currency());
    // Two missing colours end like an equal pair: the default background and black letters, which
    // are also stored in the table.
    EXPECT_EQ(gColorFondo, kRgb230_243_255);
    EXPECT_EQ(gColorLetra, 0);
    EXPECT_EQ(Tabla("CFONDO"), "16774118");
    EXPECT_EQ(Tabla("CLETRA"), "0");
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gTopDefault, "1000");
}

TEST_F(ConfigurationTest, SettingsAreReadWithTheirRules) {
    // The stray blanks and mixed case are deliberate: they show which settings are trimmed before
    // use and that "si", "Si" and "SI" all count as yes.
    const struct {
        const char* clave;
        const char* valor;
    } ajustes[] = {
        {"MostrarStockenConsultas", "si"}, {"TituloClientes", " Clientes "}, {"TituloProveedores", "Prov"},
        {"CantidadDecimales", "2 "},       {"UsaMultilesMonedas", " SI"},    {"USACCOSTO", "SI"},
        {"SS_CONFIDENCIALIDAD", "Si"},     {"UNIDADDEMEDIDA_KG", "  KG"},    {"PERIODO", "12.5 meses"},
        {"RazonSocialPorUneg", " SI "},    {"VALIDACODIGOBARRA", "no"},      {"ModuloOrdenDeTrabajo", " no "},
        {"V_ModificaCPrecio", "X"},        {"C_ModificaCPrecio", "No"},      {"MADERERA", "  "},
        {"MAD_TIRAS", " T "},              {"MaxDto", " 12.5 "},             {"PideClave_StockNeg", "SI"},
        {"UTILIZARFECHADIA", "SI"},        {"AsignacionAutomaticaDeLoteINGOP", "SI"}, {"Top_Default", " 50"},
    };
    // MaxDto is an amount, stored as the workstation writes it.
    for (const auto& a : ajustes)
        fx.Setting(a.clave, std::string(a.clave) == "MaxDto" ? test_support::Local(a.valor) : std::string(a.valor));
    Carga();
    EXPECT_TRUE(gMostrarStockEnConsultas);
    EXPECT_EQ(gTituloClientes, "Clientes");
    EXPECT_EQ(gTituloProveedores, "Prov");
    EXPECT_EQ(gCantidadDecimales, "2 ");
    EXPECT_FALSE(gUsaMultiplesMonedas);  // compared untrimmed
    EXPECT_TRUE(gUsaCCosto);
    EXPECT_TRUE(gConfidencialidad);
    EXPECT_EQ(gUnidadKG, "KG");
    // The word after the number is ignored, so "12.5 meses" is first read as 12.5.
    EXPECT_EQ(gPeriodo, 12);  // 12.5 rounds half to even
    EXPECT_TRUE(gRazonSocialPorUnidad);
    EXPECT_FALSE(gValidaCodigoBarra);
    EXPECT_FALSE(gModuloOrdenDeTrabajo);
    // "X" is not a yes and still turns this on, while "No" turns off its purchase counterpart
    // below.
    EXPECT_TRUE(gVentasModificaCPrecio);
    EXPECT_FALSE(gComprasModificaCPrecio);
    EXPECT_FALSE(gMaderera);
    EXPECT_EQ(gMadTiras, "T");
    EXPECT_EQ(gMaxDto, vb::Currency::fromText("12.5"));
    EXPECT_TRUE(gPideClaveStockNeg);
    EXPECT_FALSE(gPideClaveMarkUpBase);
    EXPECT_TRUE(gUtilizarFechaDia);
    // Has no row of its own here; the similar key ending in INGOP must not turn it on.
    EXPECT_FALSE(gAsignacionAutomaticaDeLoteING);
    EXPECT_TRUE(gAsignacionAutomaticaDeLoteINGOP);
    EXPECT_EQ(gTopDefault, " 50");
}

TEST_F(ConfigurationTest, SalesProgramsUseTheSalesDecimals) {
    fx.Setting("CantidadDecimales", "2");
    fx.Setting("CantidadDecimalesVentas", "3");
    Carga();
    EXPECT_EQ(gCantidadDecimales, "2");  // this program keeps its own

    // The decimals are chosen during the load, so a changed program name takes effect with the
    // next Carga.
    suite::App::SetEXEName("ventas");
    Carga();
    EXPECT_EQ(gCantidadDecimales, "3");
}

TEST_F(ConfigurationTest, ColourRepair) {
    // Each row gives the stored pair, the globals expected after the load and the texts expected
    // in the table. Cyan is 255 * 256 + 255 * 65536 = 16776960; its replacement reaches
    // gColorFondo but the stored 16776960 stays.
    const struct {
        const char* fondo;
        const char* letra;
        int32_t colorFondo;
        int32_t colorLetra;
        const char* tablaFondo;
        const char* tablaLetra;
    } casos[] = {
        {"255", "255", kRgb230_243_255, 0, "16774118", "0"},            // equal: repaired in the table too
        {"16776960", "0", kRgb230_243_255, 0, "16776960", "0"},         // cyan: replaced for this run only
        {"0", "255", kRgb255_252_229, 255, "0", "255"},                 // black background
        {"12345", "678", 12345, 678, "12345", "678"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fondo) + "/" + c.letra);
        // The repair of an equal pair rewrites the rows, so the next case has to start from an
        // empty table.
        fx.Main().Execute("DELETE FROM TA_CONFIGURACION");
        fx.Setting("CFondo", c.fondo);
        fx.Setting("CLetra", c.letra);
        Carga();
        EXPECT_EQ(gColorFondo, c.colorFondo);
        EXPECT_EQ(gColorLetra, c.colorLetra);
        EXPECT_EQ(Tabla("CFONDO"), c.tablaFondo);
        EXPECT_EQ(Tabla("CLETRA"), c.tablaLetra);
    }
}

TEST_F(ConfigurationTest, TheUserRowGivesBusinessUnitPriceClassesAndProforma) {
    fx.Setting("UsaFacturaProforma", "SI");
    fx.Main().Execute("INSERT INTO TA_USUARIOS (Nombre, UNegocio, clasepusa, verproforma) VALUES "
                      "('O''HARA', '   2', ' 1, 2,5 ', 0)");
    // Differs in case from the stored O'HARA and holds a quote, so the lookup must ignore case and
    // escape the name.
    gUsuarioLogeado = "O'Hara";
    Carga();
    EXPECT_EQ(gUnidadNegocio, "   2");
    // The outer blanks and the commas are dropped: " 1, 2,5 " becomes "1 25".
    EXPECT_EQ(gClasesPrecioUsuario, "1 25");
    // The setting is on, but the user's verproforma of 0 turns it off; it takes both to enable it.
    EXPECT_FALSE(gUsaFacturaProforma);

    fx.Main().Execute("UPDATE TA_USUARIOS SET verproforma = 1, UNegocio = NULL");
    // The first load left unit 2 here; clearing it lets the second load start without a unit.
    gUnidadNegocio.clear();
    Carga();
    EXPECT_TRUE(gUsaFacturaProforma);
    EXPECT_EQ(gUnidadNegocio, "   1");  // a user without a unit works in unit 1
}

TEST_F(ConfigurationTest, ProformaIsNotTakenFromTheUserWhenTheSettingIsOff) {
    fx.Main().Execute("INSERT INTO TA_USUARIOS (Nombre, UNegocio, verproforma) VALUES ('ANA', '   3', 1)");
    gUsuarioLogeado = "ANA";
    Carga();
    EXPECT_FALSE(gUsaFacturaProforma);
    EXPECT_EQ(gUnidadNegocio, "   3");
}

TEST_F(ConfigurationTest, CompanyVatConditionFollowsTheBusinessUnit) {
    fx.Main().Execute("INSERT INTO TA_USUARIOS (Nombre, UNegocio) VALUES ('ANA', '   7')");
    fx.Main().Execute("INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Razon_Social, Cuit, PDV) VALUES "
                      "('   7', 'SUCURSAL', '30-1', '0007')");
    gUsuarioLogeado = "ANA";
    // The unit's own condition wins (3), a missing one falls back to the company's (2), and a
    // company value of 0 becomes 1. "X" is no number, so the company's 2 stays; it comes from this
    // load, as the case before ended with 1.
    const struct {
        const char* empresa;
        const char* unidad;  // nullptr: no setting of the unit
        int16_t esperado;
    } casos[] = {{"2", "3", 3}, {"2", nullptr, 2}, {"0", nullptr, 1}, {"2", "X", 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.empresa) + "/" + (c.unidad ? c.unidad : "-"));
        fx.Main().Execute("DELETE FROM TA_CONFIGURACION");
        fx.Setting("CONDIVAEMPRESA", c.empresa);
        if (c.unidad) fx.Setting("CONDICIONIVA_UN_7", c.unidad);
        // The failed conversion of "X" does not leave the load, whereas DatosEmpresaUnidadNegocio
        // called directly raises a type mismatch for a condition that is no number.
        Carga();
        EXPECT_EQ(gCondIvaEmpresa, c.esperado);
    }
    EXPECT_EQ(gCondicionIvaUnidad, "X");  // set before the conversion failed
}

TEST_F(ConfigurationTest, ValidVatRates) {
    fx.Setting("PIVA", "21");
    EXPECT_TRUE(EsAlicuotaIvaValida(21.0f));
    EXPECT_FALSE(EsAlicuotaIvaValida(21.5f));
    EXPECT_TRUE(EsAlicuotaIvaValida(0.0f));  // the missing settings read as 0
    fx.Setting("PIVADIF2", test_support::Local("21.5"));
    EXPECT_TRUE(EsAlicuotaIvaValida(21.5f));
    fx.Setting("PIVAREC", test_support::Local("10.7"));
    // 10.7f widened to double is about 10.6999998, so a plain comparison with 10.7 would fail.
    EXPECT_TRUE(EsAlicuotaIvaValida(10.7f));  // a single-precision rate matches its decimal setting
}

// Builds its own fixture because the locale is chosen at construction. With a decimal comma "10,5"
// is 10.5; a reader that skipped the comma would accept 105.
TEST(ConfigurationLocaleTest, VatRatesAreReadInTheWorkstationFormat) {
    SettingsFixture fx(vb::Locale::esAR());
    fx.Setting("PIVAREC", "10,5");
    EXPECT_TRUE(EsAlicuotaIvaValida(10.5f));
    EXPECT_FALSE(EsAlicuotaIvaValida(105.0f));
}

TEST_F(ConfigurationTest, WithholdingAgentByBusinessUnit) {
    // Set by hand, as no load runs here. The code is padded, while the setting keys below end in
    // the bare number.
    gUnidadNegocio = "   2";
    // With the company on, both hold until some unit has a "SI" of its own; from then on a unit
    // without one is out, as unit 2 is when unit 5 has it. With the company off, the unit's "SI"
    // still counts for ganancias but not for percepcion.
    const struct {
        const char* empresa;        // company setting
        const char* unidades;       // rows of unit settings ("" none)
        bool percepcion;
        bool ganancias;
    } casos[] = {
        {"SI", "", true, true},
        {"SI", "2", true, true},
        {"SI", "5", false, false},
        {"NO", "", false, false},
        {"NO", "2", false, true},
        {"NO", "5", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.empresa) + "/" + c.unidades);
        fx.Main().Execute("DELETE FROM TA_CONFIGURACION");
        fx.Setting("AGENTEDERETENCION", c.empresa);
        fx.Setting("AGENTEDERETENCIONGAN", c.empresa);
        fx.Setting("AGENTE_RETPERC_UN_9", "NO");  // other values are not settings of the unit
        fx.Setting("AGENTE_RETGAN_UN_9", "NO");
        if (*c.unidades) {
            fx.Setting(std::string("AGENTE_RETPERC_UN_") + c.unidades, "SI");
            fx.Setting(std::string("AGENTE_RETGAN_UN_") + c.unidades, "SI");
        }
        EXPECT_EQ(EsAgenteRetencion(), c.percepcion);
        EXPECT_EQ(EsAgenteRetencionGanancias(), c.ganancias);
    }
}

}  // namespace
