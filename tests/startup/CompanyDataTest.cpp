/*
 * Checks how DatosEmpresaUnidadNegocio fills its output strings from a business unit's row and
 * settings, falling back to the company's settings. SetUp seeds one company and three units with
 * different gaps, and the tests compare the outputs. The call also sets the globals
 * gCondicionIvaUnidad and gCondIvaEmpresa, so these are checked beside the outputs.
 */
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "startup/CompanyData.h"
#include "startup/Configuration.h"

namespace {

using SettingsFixture = settings_test::Fixture;

// The start value "previo" shows whether the call wrote puntoVenta: a NULL PDV turns it into "",
// an unknown unit leaves it.
struct Datos {
    std::string razon, cuit, inicio, brutos, condicion, puntoVenta = "previo", domicilio;
};

class CompanyDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTablaConfiguracion = "ta_configuracion";
        fx.Setting("NOMBRE", "EMPRESA SA");
        fx.Setting("cuit", "30-0");
        fx.Setting("CONDIVAEMPRESA", "1");
        fx.Setting("INICIOACTIVIDADES", " 01/01/2000 ");
        fx.Setting("NROINGRESOSBRUTOS", "IB-0");
        fx.Setting("CALLE", "SOL");
        fx.Setting("NUMERO", "10");
        fx.Setting("PISO", "2");
        fx.Setting("Departamento", "B");
        fx.Main().Execute("INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Razon_Social, Cuit, PDV) VALUES "
                          "('   1', 'CASA CENTRAL', '30-1', ' 001 '),"
                          "('   2', 'SIN CUIT', '', '0002'),"
                          "('   3', 'SUCURSAL', '30-3', NULL)");
        // Unit 1 alone has settings of its own; their keys end in the code without its padding.
        fx.Setting("CONDICIONIVA_UN_1", " 4 ");
        fx.Setting("INICIO_ACTIVIDADES_UN_1", "05/05/2005");
        fx.Setting("INGRESOS_BRUTOS_UN_1", "IB-1");
        fx.Setting("DOMICILIO_UN_1", " LUNA 5 ");
    }
    Datos Lee(const std::string& unidad) {
        Datos d;
        // All these arguments are strings, so two swapped ones would still compile.
        DatosEmpresaUnidadNegocio(unidad, d.razon, d.cuit, d.inicio, d.brutos, d.condicion, d.puntoVenta,
                                  d.domicilio);
        return d;
    }
    SettingsFixture fx;
};

TEST_F(CompanyDataTest, UnitWithTaxNumberUsesItsRowAndItsSettings) {
    const Datos d = Lee("   1");
    EXPECT_EQ(d.razon, "CASA CENTRAL");
    EXPECT_EQ(d.cuit, "30-1");
    EXPECT_EQ(d.condicion, "4");
    EXPECT_EQ(d.inicio, "05/05/2005");
    EXPECT_EQ(d.brutos, "IB-1");
    EXPECT_EQ(d.domicilio, "LUNA 5");
    EXPECT_EQ(d.puntoVenta, "001");
    EXPECT_EQ(gCondicionIvaUnidad, "4");
    EXPECT_EQ(gCondIvaEmpresa, 4);
    EXPECT_EQ(Lee("1").razon, "CASA CENTRAL");  // the code is right-aligned to 4
}

TEST_F(CompanyDataTest, CompanySettingsFillWhatTheUnitLacks) {
    const Datos sinAjustes = Lee("   3");  // tax number, no settings of its own
    EXPECT_EQ(sinAjustes.razon, "SUCURSAL");
    EXPECT_EQ(sinAjustes.cuit, "30-3");
    EXPECT_EQ(sinAjustes.condicion, "1");
    EXPECT_EQ(sinAjustes.inicio, "01/01/2000");
    EXPECT_EQ(sinAjustes.brutos, "IB-0");
    EXPECT_EQ(sinAjustes.domicilio, "SOL 10  2 B");
    EXPECT_EQ(sinAjustes.puntoVenta, "");

    // The empty Cuit decides: the row's own name, SIN CUIT, is passed over too.
    const Datos sinCuit = Lee("   2");  // everything but the point of sale from the company
    EXPECT_EQ(sinCuit.razon, "EMPRESA SA");
    EXPECT_EQ(sinCuit.cuit, "30-0");
    EXPECT_EQ(sinCuit.puntoVenta, "0002");

    for (const char* unidad : {"", "   9"}) {  // no unit, or one not in the table
        SCOPED_TRACE(unidad);
        const Datos d = Lee(unidad);
        EXPECT_EQ(d.razon, "EMPRESA SA");
        EXPECT_EQ(d.condicion, "1");
        EXPECT_EQ(d.puntoVenta, "previo");
    }
}

TEST_F(CompanyDataTest, MissingCompanySettingsKeepTheirBlankAndAConditionThatIsNoNumberRaises) {
    fx.Main().Execute("DELETE FROM TA_CONFIGURACION");
    // A start value that no setting supplies, to show that the failed conversion leaves the number
    // alone.
    gCondIvaEmpresa = 6;
    Datos d;
    try {
        // Called without Lee, whose result would be lost when the error is raised; d keeps what
        // was written before it.
        DatosEmpresaUnidadNegocio("", d.razon, d.cuit, d.inicio, d.brutos, d.condicion, d.puntoVenta, d.domicilio);
        FAIL() << "no error raised";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::err::TypeMismatch);
    }
    // Four missing parts read as one blank each, plus separators of 1, 2 and 1 blanks as in "SOL
    // 10  2 B": 4 + 4 = 8.
    EXPECT_EQ(d.domicilio, std::string(8, ' '));
    EXPECT_EQ(d.razon, " ");
    EXPECT_EQ(d.inicio, "");
    EXPECT_EQ(gCondicionIvaUnidad, " ");
    EXPECT_EQ(gCondIvaEmpresa, 6);
}

}  // namespace
