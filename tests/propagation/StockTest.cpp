/*
 * Exercises the conversion of a price from one unit to another, from finding the coefficient to
 * applying it. Equivalencia stores a conversion row in the test's own copy of the main database,
 * and Busca runs the lookup and gathers its outputs into a Respuesta. Tests then check the
 * operator and coefficient, or pass them to AplicaCoeficiente to see the resulting price. The last
 * test needs no database and covers the arithmetic alone.
 */
#include "PropagationFixture.h"

#include <cstring>

#include "propagation/Stock.h"

namespace propagation_test {
namespace {

class StockTest : public PropagationTest {
protected:
    // Must run after the fixture is built, because its constructor resets the program's globals.
    void SetUp() override { gUnidadKG = "KG"; }
    // Units are right-aligned to four characters, so a longer one would make the padding length
    // wrap around. The coefficient goes into the SQL unquoted, which lets a caller pass NULL.
    void Equivalencia(const std::string& articulo, const char* de, const char* a, const char* coeficiente) {
        fx.Main().Execute("INSERT OR REPLACE INTO S_TA_EQUIV (IdArticulo, IdUnidad, IdUnidad_Equiv, Coeficiente) VALUES ('" +
                          Id(articulo) + "', '" + std::string(4 - std::strlen(de), ' ') + de + "', '" +
                          std::string(4 - std::strlen(a), ' ') + a + "', " + coeficiente + ")");
    }
    struct Respuesta {
        bool hay;
        std::string operador;
        double coeficiente;
        bool sinUnidad;
        std::string desde;
    };
    // The source unit is taken by value because the lookup may fill in an empty one; the copy
    // returned in desde shows which unit it used. The coefficient starts at -1, so a 0 in the
    // result was written by the lookup.
    static Respuesta Busca(const std::string& articulo, const std::string& unidad, std::string desde = "") {
        Respuesta r{false, "-", -1, true, ""};
        r.hay = IdArticuloTieneEquivalencias(articulo, unidad, r.operador, desde, r.coeficiente, r.sinUnidad);
        r.desde = desde;
        return r;
    }
};

TEST_F(StockTest, EquivalencesOfTheArticleConvertAPricePerOneUnitIntoAnother) {
    // 1008 is sold by the kilogram; its row: one KG is 1000 GR.
    auto r = Busca("1008", "GR");
    EXPECT_TRUE(r.hay);
    EXPECT_EQ(r.operador, "/");
    EXPECT_EQ(r.coeficiente, 1000);
    EXPECT_EQ(r.desde, "KG");
    // With no source unit given, the article's own KG is used: 6200 per KG / 1000 = 6.2 per GR.
    EXPECT_EQ(AplicaCoeficiente(vb::Currency::fromText("6200"), r.operador, r.coeficiente).toText(), "6.2");

    // The same row read the other way: from grams to kilograms.
    r = Busca("1008", "KG", "GR");
    EXPECT_TRUE(r.hay);
    EXPECT_EQ(r.operador, "*");
    EXPECT_EQ(r.coeficiente, 1000);

    // A direct row wins over a reverse one.
    Equivalencia("1008", "GR", "KG", "0.001");
    r = Busca("1008", "KG", "GR");
    // Dividing by 0.001 gives the same price as multiplying by 1000, so the operator and
    // coefficient are what reveal which row was chosen.
    EXPECT_EQ(r.operador, "/");
    EXPECT_EQ(r.coeficiente, 0.001);

    // Rows of another article are never used; the own unit needs a row of its own.
    fx.Main().Execute("INSERT INTO S_TA_EQUIV VALUES ('" + Id("1009") + "', '  KG', '  LB', 2.2, 1)");
    EXPECT_FALSE(Busca("1008", "LB").hay);
    // The empty source unit becomes KG, so this asks for KG to KG.
    r = Busca("1008", "KG");
    EXPECT_FALSE(r.hay);
    EXPECT_EQ(r.operador, "-");
    EXPECT_EQ(r.coeficiente, 0);
}

TEST_F(StockTest, TheKilogramPathGoesThroughTheStoredUnit) {
    // 1001 is stored in UD: a box CJ holds 12 UD and a kilogram 4 UD, so a
    // price of 120 per box is 10 per UD and 40 per kilogram.
    Equivalencia("1001", "CJ", "UD", "12");
    Equivalencia("1001", "KG", "UD", "4");
    auto r = Busca("1001", "KG", "CJ");
    ASSERT_TRUE(r.hay);
    EXPECT_EQ(r.operador, "/");
    // Both steps collapse into one coefficient, 12 / 4 = 3, and 120 / 3 = 40.
    EXPECT_EQ(AplicaCoeficiente(vb::Currency::fromText("120"), r.operador, r.coeficiente).toText(), "40");
    // Only for the kilogram unit.
    Equivalencia("1001", "LT", "UD", "4");
    // The LT row has the same shape as the KG one; it differs only in not being the unit held in
    // gUnidadKG.
    EXPECT_FALSE(Busca("1001", "LT", "CJ").hay);
}

TEST_F(StockTest, AnArticleWithoutAUnitHasNoEquivalenceAndNoDialog) {
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET IdUnidad = NULL WHERE IdArticulo = '" + Id("1002") + "'");
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET IdUnidad = '    ' WHERE IdArticulo = '" + Id("1003") + "'");
    // Covers a NULL unit, a blank one and an article with no row.
    for (const char* articulo : {"1002", "1003", "NOEXISTE"}) {
        SCOPED_TRACE(articulo);
        const auto r = Busca(articulo, "KG");
        EXPECT_FALSE(r.hay);
        EXPECT_TRUE(r.sinUnidad);
        EXPECT_EQ(r.coeficiente, 0);
    }
    EXPECT_EQ(ObtieneUnidadArticulo("NOEXISTE"), "");
    EXPECT_EQ(ObtieneUnidadArticulo("1008"), "KG");
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(StockTest, ANullCoefficientAnsweredIgnoreCountsAsNoConversion) {
    Equivalencia("1008", "KG", "LB", "NULL");
    host.AnswerWhen("(94)", forms::vbIgnore);
    const auto r = Busca("1008", "LB");
    // The row still counts as found; its coefficient of 0 makes AplicaCoeficiente return the price
    // unchanged.
    EXPECT_TRUE(r.hay);
    EXPECT_EQ(r.operador, "/");
    EXPECT_EQ(r.coeficiente, 0);
    EXPECT_EQ(host.Messages().size(), 1u);
}

TEST(AplicaCoeficienteTest, AppliesTheOperatorOrLeavesTheValue) {
    const struct {
        const char* valor;
        const char* operador;
        double coeficiente;
        const char* resultado;
    } casos[] = {
        {"100", "/", 12, "8.3333"}, {"100", "*", 0.5, "50"}, {"100", "/", 0, "100"},
        {"100", "x", 0, "100"},     {"0", "/", 5, "0"},       {"100", "", 2, "0"},
        {"100", "x", 2, "0"},
    };
    // A coefficient of 0 returns the value whatever the operator, while an unknown or empty
    // operator with a nonzero coefficient gives 0. Results keep four decimals: 100 / 12 = 8.3333.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + c.operador + std::to_string(c.coeficiente));
        EXPECT_EQ(AplicaCoeficiente(vb::Currency::fromText(c.valor), c.operador, c.coeficiente).toText(), c.resultado);
    }
}

}  // namespace
}  // namespace propagation_test
