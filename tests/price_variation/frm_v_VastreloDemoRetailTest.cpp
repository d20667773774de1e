// The README's runs on the retail demo (OSTRANA_RETAIL), on all its articles:
// the master run with its cost correction and the draft run over the retail
// list leave every cost below the prices the shop sells at, and only the
// retail demo's own points of sale and group server take the changes.

#include "vastrelo_fixture.h"

#include "testing/Files.h"

namespace vastrelo_test {
namespace {

struct Corrida {
    const char* parametro;  // "@ParametroAdicional"
    int origen;             // OptOrigen: 0 the cost, 1 the supplier's list price
    const char* articulo1001;  // master Precio1|Costo after the run ("" for a draft run)
};

class DemoRetailTest : public Fixture, public ::testing::WithParamInterface<Corrida> {
protected:
    static std::string Bytes(const fs::path& file) { return testing_support::ReadFile(file); }
};

TEST_P(DemoRetailTest, CostsStayBelowTheSalePricesAndOnlyTheRetailPointsOfSaleChange) {
    const Corrida& c = GetParam();
    const char* ajenas[] = {"POS1.db", "POS2.db", "GRUPO.db", "OSTRANA.db"};
    std::vector<std::string> antes;
    for (const char* base : ajenas) antes.push_back(Bytes(dir / base));

    host.AnswerWhen("Esta por aplicar una variacion del 10% a todos los articulos \r\n-Confirma ?", forms::vbYes);
    Ventana& v = Abre(c.parametro, testing_support::kDemoRetailDatabase);
    v.TxtFields.SetText("10");
    v.OptOrigen(c.origen).SetValue(true);
    std::string grabar = "GRABAR";
    v.Kelvast1_BotonPulsado(grabar);
    EXPECT_EQ(avisos, std::vector<std::string>{"FINALIZADO"});
    ventana.reset();
    ReiniciaPrograma();

    testing_support::SqliteFile retail(dir / "OSTRANA_RETAIL.db");
    const std::string vigentes = "(SELECT IdArticulo FROM V_MA_ARTICULOS WHERE Suspendido = 0)";
    // Not one article sells at or below its cost, in the master, a sale list
    // or a draft. (A composed article's list rows keep the corrected cost, its
    // master the one its recipe gives: the price stays above both.)
    const std::string ceros[] = {
        "SELECT count(*) FROM V_MA_ARTICULOS WHERE Suspendido = 0 AND (Costo <= 0 OR Precio4 <= Costo "
        "OR (Precio5 > 0 AND Precio5 <= Costo))",
        "SELECT count(*) FROM V_MA_PRECIOS p JOIN V_MA_ARTICULOS a ON a.IdArticulo = p.IdArticulo "
        "WHERE p.TipoLista = 'V' AND a.Suspendido = 0 AND (p.Precio4 <= max(p.Costo, a.Costo) "
        "OR (p.Precio5 > 0 AND p.Precio5 <= max(p.Costo, a.Costo)))",
        "SELECT count(*) FROM V_MA_PRECIOS_BORRADOR b JOIN V_MA_ARTICULOS a ON a.IdArticulo = b.IdArticulo "
        "WHERE b.Precio4 <= max(b.Costo, a.Costo)",
    };
    for (const auto& sql : ceros) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(retail.Scalar(sql), "0");
    }
    const std::string articulo = "IdArticulo = '" + Id(1001) + "'";
    const std::string filaMaestro = "SELECT printf('%.2f|%.2f', Precio1, Costo) FROM V_MA_ARTICULOS WHERE " + articulo;
    if (*c.articulo1001) {
        // 1001: the list price from the chosen origin, less 10% and 5%.
        EXPECT_EQ(retail.Scalar(filaMaestro), c.articulo1001);
        testing_support::SqliteFile pos(dir / "POS1_RETAIL.db");
        EXPECT_EQ(pos.Scalar(filaMaestro), c.articulo1001);
    } else {
        EXPECT_EQ(retail.Scalar("SELECT count(*) FROM V_MA_PRECIOS_BORRADOR"),
                  retail.Scalar("SELECT count(*) FROM V_MA_PRECIOS WHERE IdLista = '   1' AND TipoLista = 'V' "
                                "AND IdArticulo IN " + vigentes));
        testing_support::SqliteFile grupo(dir / "GRUPO_RETAIL.db");
        EXPECT_EQ(grupo.Scalar("SELECT printf('%.2f', Precio4) FROM V_MA_PRECIOS_BORRADOR WHERE " + articulo),
                  retail.Scalar("SELECT printf('%.2f', Precio4) FROM V_MA_PRECIOS_BORRADOR WHERE " + articulo));
    }
    for (size_t i = 0; i < std::size(ajenas); ++i) EXPECT_TRUE(Bytes(dir / ajenas[i]) == antes[i]) << ajenas[i];
}

INSTANTIATE_TEST_SUITE_P(
    CorridasDelReadme, DemoRetailTest,
    ::testing::Values(Corrida{"", 0, "1094.09|935.45"},      // 994.63 + 10%
                      Corrida{"", 1, "1279.64|1094.09"},     // 1163.31 + 10%
                      Corrida{"1|V", 0, ""}),
    [](const ::testing::TestParamInfo<Corrida>& info) {
        return std::string(*info.param.parametro ? "Borrador" : "Maestro") + "Origen" +
               std::to_string(info.param.origen);
    });

}  // namespace
}  // namespace vastrelo_test
