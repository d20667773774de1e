#include "PropagationFixture.h"

#include "propagation/ModGruposEmp.h"
#include "support/DiesAtRefusal.h"

namespace propagation_test {
namespace {

// The demo recipes: 9001 is made of 1004, 1003, 2 x 1007 and 2 LT of 1011;
// 9003 of 9001 and 2 x 1015; 9004 of 10 x 9003.
class RollUpTest : public PropagationTest {
protected:
    void SetUp() override {
        auto costo = [&](const char* codigo, const char* valor) {
            fx.Main().Execute(std::string("UPDATE V_MA_ARTICULOS SET Costo = ") + valor + " WHERE IdArticulo = '" +
                              Id(codigo) + "'");
        };
        costo("1003", "100");
        costo("1004", "200");
        costo("1007", "10.125");
        costo("1011", "50");
        costo("1015", "30");
        // One task of 90 minutes 30 seconds at 10 an hour: 15.083.
        fx.Main().Execute("DELETE FROM V_MA_INSUMOSTAREAS");
        fx.Main().Execute("INSERT INTO V_MA_INSUMOSTAREAS VALUES ('" + Id("9001") + "', '   1', 90, 30)");
        fx.Main().Execute("UPDATE V_TA_TAREAS SET ValorCosto = 10 WHERE IdTarea = '   1'");
        Ajuste("CLASEPRECIOLISTAPROV", "");
        Ajuste("RETAIL", "NO");
        Ajuste("RespetarMKUP", "NO");
        Ajuste("PreciosArticulosPorBorrador", "NO");
        fx.Main().Execute("DELETE FROM V_MA_PRECIOS WHERE IdArticulo IN ('" + Id("9001") + "', '" + Id("9003") + "')");
        fx.Main().Execute("INSERT INTO V_MA_PRECIOS (IdLista, TipoLista, IdArticulo, Costo, Precio4, Utilidad, ConIva) "
                          "VALUES ('   1', 'V', '" + Id("9001") + "', 1, 1, 40, 1), ('   2', 'V', '" + Id("9001") +
                          "', 1, 1, 0, 1)");
        costo9004_ = Costo("9004");
    }
    void Ajuste(const char* clave, const char* valor) {
        fx.Main().Execute(std::string("UPDATE TA_CONFIGURACION SET Valor = '") + valor + "' WHERE Clave = '" + clave +
                          "'");
    }
    std::string Costo(const std::string& codigo, const std::string& base = "OSTRANA") {
        return fx.Articulo(base, codigo, "printf('%.4f', Costo)");
    }
    std::string ListaPrecio4(const std::string& tabla, const std::string& lista, const std::string& base = "OSTRANA") {
        return fx.Db(base).Scalar("SELECT printf('%.4f', Costo) || '/' || printf('%.4f', Precio4) FROM " + tabla +
                                  " WHERE IdArticulo = '" + Id("9001") + "' AND IdLista = '   " + lista + "'");
    }
    // The price variation's hand-over of one changed ingredient.
    static FrmConfirmar& Entrega(const std::string& ingrediente) {
        FrmConfirmar& f = FrmConfirmar::Instancia();
        f.ArticuloPrincipal = ingrediente;
        f.Insumos = true;
        f.Form_Activate();
        f.EnSilencio = true;
        f.cmdAutorizar_Click();
        return f;
    }
    std::string costo9004_;
};

TEST_F(RollUpTest, AChangedIngredientRecostsTwoLevelsOfComposedArticles) {
    const std::string posAntes = Costo("9001", "POS1");
    FrmConfirmar& f = Entrega("1004");
    // 200 + 100 + 2 x 10.125 + 2 x 50 + labour 15.083.
    EXPECT_EQ(Costo("9001"), "435.3330");
    // Each component rounded on its own: 435.33 + 2 x 30.
    EXPECT_EQ(Costo("9003"), "495.3300");
    EXPECT_EQ(Costo("9004"), costo9004_);
    EXPECT_EQ(fx.Articulo("OSTRANA", "9001", "Usuario || DesdeTrigger"), "ADMIN0");
    EXPECT_TRUE(f.HayDatos);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(f.PBActualizando.Value(), 100);
    // The roll-up's own article and list updates are not replicated.
    EXPECT_EQ(Costo("9001", "POS1"), posAntes);
    EXPECT_TRUE(host.Messages().empty());
}

// Each component is rounded as an amount: the same costs on a workstation
// that writes "," for decimals and "." between thousands (both conventions
// pinned in turn).
TEST_F(RollUpTest, ComponentCostsDoNotDependOnTheWorkstationsNumberFormat) {
    for (const vb::Locale& locale : {vb::Locale::enUS(), vb::Locale::esAR()}) {
        SCOPED_TRACE(locale.name);
        vb::ScopedLocale pin(locale);
        fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Costo = 1 WHERE IdArticulo IN ('" + Id("9001") + "', '" +
                          Id("9003") + "')");
        Entrega("1004");
        EXPECT_EQ(Costo("9001"), "435.3330");
        EXPECT_EQ(Costo("9003"), "495.3300");
        EXPECT_EQ(Costo("9004"), costo9004_);
    }
}

TEST_F(RollUpTest, ARetailClassGetsTheCostTooAndTheNotesNameTheChangedArticle) {
    Ajuste("RETAIL", "SI");
    Entrega("1004");
    EXPECT_EQ(fx.Articulo("OSTRANA", "9001", "printf('%.4f', Precio1) || '|' || Observaciones"),
              "435.3330|CAMBIA COSTO 1004");
    EXPECT_EQ(fx.Articulo("OSTRANA", "9003", "printf('%.4f', Precio1) || '|' || Observaciones"),
              "495.3300|CAMBIA COSTO 9001");
}

TEST_F(RollUpTest, DraftPricesFollowTheMarkupAndAreReplicatedAtOnce) {
    Ajuste("RespetarMKUP", "SI");
    Ajuste("PreciosArticulosPorBorrador", "SI");
    fx.Main().Execute("INSERT INTO V_MA_PRECIOS_BORRADOR (IdLista, TipoLista, IdArticulo, Costo, Precio4) VALUES "
                      "('   1', 'V', '" + Id("9001") + "', 9, 9)");
    {
        CorridaReplicacion corrida;
        Entrega("1004");
    }
    // 435.333 x 1.40 x 1.21 on the list with markup; a markup of 0 gives
    // the cost itself, also on a VAT-inclusive row.
    EXPECT_EQ(ListaPrecio4("V_MA_PRECIOS_BORRADOR", "1"), "435.3330/737.4541");
    EXPECT_EQ(ListaPrecio4("V_MA_PRECIOS_BORRADOR", "2"), "435.3330/435.3330");
    EXPECT_EQ(fx.Main().Scalar("SELECT group_concat(Nombre || Usuario, ',') FROM V_MA_PRECIOS_BORRADOR WHERE "
                               "IdArticulo = '" + Id("9001") + "'"),
              "LISTA MINORISTAADMIN,LISTA MAYORISTAADMIN");
    for (const char* base : {"POS1", "GRUPO"}) {
        EXPECT_EQ(ListaPrecio4("V_MA_PRECIOS_BORRADOR", "1", base), "435.3330/737.4541") << base;
        EXPECT_EQ(ListaPrecio4("V_MA_PRECIOS_BORRADOR", "2", base), "435.3330/435.3330") << base;
    }
    EXPECT_EQ(fx.Db("POS2").Scalar("SELECT count(*) FROM V_MA_PRECIOS_BORRADOR"), "0");
    // The list rows keep their prices.
    EXPECT_EQ(ListaPrecio4("V_MA_PRECIOS", "1"), "1.0000/1.0000");
    EXPECT_TRUE(fx.AuxErr().empty());
}

// A roll-up killed after storing a draft row but before every target has
// it: the row's note, stored with it, lets the next start-up serve it.
TEST_F(RollUpTest, ADraftRowAKilledRollUpOwedTheTargetsIsServedByTheNextStart) {
    Ajuste("RespetarMKUP", "SI");
    Ajuste("PreciosArticulosPorBorrador", "SI");
    // POS1 refuses the first draft row; the process dies while the refusal
    // shows, before the group server is served.
    fx.Db("POS1").Execute("CREATE TRIGGER no_borrador BEFORE INSERT ON V_MA_PRECIOS_BORRADOR BEGIN "
                          "SELECT RAISE(ABORT, 'rechazado'); END");
    fx.Suelta("POS1");
    fx.Suelta("OSTRANA");
    const int estado = test_support::DiesAtRefusal([&] {
        CorridaReplicacion corrida;
        Entrega("1004");
    });
    ASSERT_TRUE(test_support::DiedAtRefusal(estado)) << "the roll-up did not stop at the refusal";

    EXPECT_EQ(ListaPrecio4("V_MA_PRECIOS_BORRADOR", "1"), "435.3330/737.4541");
    EXPECT_EQ(fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"), "1");
    EXPECT_EQ(fx.Db("GRUPO").Scalar("SELECT count(*) FROM V_MA_PRECIOS_BORRADOR"), "0");

    fx.Db("POS1").Execute("DROP TRIGGER no_borrador");
    ReplicaPendientes();
    for (const char* base : {"POS1", "GRUPO"})
        EXPECT_EQ(ListaPrecio4("V_MA_PRECIOS_BORRADOR", "1", base), "435.3330/737.4541") << base;
    EXPECT_EQ(fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"), "0");
    // The refusal the killed roll-up met is on record.
    EXPECT_EQ(fx.Main().Scalar("SELECT count(*) FROM AUX_ERR WHERE Descripcion = 'rechazado'"), "1");
}

TEST_F(RollUpTest, ListRowsFollowTheMarkupOnlyWhenTheFlagIsExactlySI) {
    Ajuste("RespetarMKUP", "si");
    Entrega("1004");
    EXPECT_EQ(ListaPrecio4("V_MA_PRECIOS", "1"), "1.0000/1.0000");
    Ajuste("RespetarMKUP", "SI");
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Exento = 1 WHERE IdArticulo = '" + Id("9001") + "'");
    Entrega("1004");
    // Exempt: no VAT on any row.
    EXPECT_EQ(ListaPrecio4("V_MA_PRECIOS", "1"), "435.3330/609.4662");
    EXPECT_EQ(ListaPrecio4("V_MA_PRECIOS", "2"), "435.3330/435.3330");
}

TEST_F(RollUpTest, AZeroMarkupGivesTheCostWithoutVatOnEveryRow) {
    const struct {
        const char* utilidad;
        bool conIva;
        const char* precio;
    } casos[] = {{"0", true, "45.083"}, {"0", false, "45.083"}, {"10", false, "49.5913"}, {"10", true, "60.0055"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.utilidad) + (c.conIva ? " con IVA" : " sin IVA"));
        EXPECT_EQ(CalculaPrecioConIva("9001", vb::Currency::fromText("45.083"), vb::Currency::fromText(c.utilidad),
                                      c.conIva)
                      .toText(),
                  vb::Currency::fromText(c.precio).toText());
    }
}

// 9001 gets a component in a unit it has no equivalence for.
class UnpricedComponentTest : public RollUpTest {
protected:
    void SetUp() override {
        RollUpTest::SetUp();
        fx.Main().Execute("INSERT INTO V_MA_INSUMOS VALUES ('" + Id("9001") + "', '" + Id("1008") + "', 3, '  UD')");
        antes9001_ = Costo("9001");
        antes9003_ = Costo("9003");
    }
    std::string antes9001_, antes9003_;
};

TEST_F(UnpricedComponentTest, TheOperatorSeesTheEquivalenceMessageAsWrittenOutsideSilentMode) {
    FrmConfirmar& f = FrmConfirmar::Instancia();
    f.ArticuloPrincipal = "1004";
    f.Insumos = true;
    f.Form_Activate();
    host.AnswerWhen(kMsgSinEquivalencia, forms::vbOK);
    host.AnswerWhen(kMsgCompuestosSinCosto, forms::vbOK);
    ActualizaCostoCompuestos(f, "1004", "", true);
    // The composed article keeps its cost, and the one built on it is not
    // re-costed from it.
    EXPECT_EQ(Costo("9001"), antes9001_);
    EXPECT_EQ(Costo("9003"), antes9003_);
    ASSERT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(host.Messages()[0].prompt, kMsgSinEquivalencia);
    EXPECT_EQ(host.Messages()[0].title, kTituloAtencion);
    EXPECT_EQ(host.Messages()[1].prompt, std::string(kMsgCompuestosSinCosto) + "9001");
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 1u);
    EXPECT_NE(errores[0].descripcion.find("9001"), std::string::npos);
    EXPECT_NE(errores[0].descripcion.find("1008"), std::string::npos);
}

TEST_F(UnpricedComponentTest, ASilentRunLogsEachProblemAndReportsOnceAtItsEnd) {
    // A second composed article with a component missing from the master.
    fx.Main().Execute("INSERT INTO V_MA_INSUMOS VALUES ('" + Id("9003") + "', '" + Id("7777") + "', 1, '  UD')");
    host.AnswerWhen(kMsgCompuestosSinCosto, forms::vbOK);
    {
        CorridaCompuestos corrida;
        // Two changed ingredients of 9001, as the price variation hands them over.
        Entrega("1004");
        Entrega("1003");
        EXPECT_TRUE(host.Messages().empty());
        // 9003 is reached directly through its own ingredient.
        Entrega("1015");
        EXPECT_TRUE(host.Messages().empty());
    }
    EXPECT_EQ(Costo("9001"), antes9001_);
    EXPECT_EQ(Costo("9003"), antes9003_);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, std::string(kMsgCompuestosSinCosto) + "9001, 9003");
    EXPECT_EQ(host.Messages()[0].title, kTituloAtencion);
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 2u);
    EXPECT_NE(errores[0].descripcion.find("1008"), std::string::npos);
    EXPECT_NE(errores[1].descripcion.find("7777"), std::string::npos);
}

TEST_F(RollUpTest, AnIngredientOfNoComposedArticleWritesNothing) {
    const std::string antes = fx.Main().Scalar("SELECT group_concat(Costo) FROM V_MA_ARTICULOS");
    FrmConfirmar& f = Entrega("1001");
    EXPECT_FALSE(f.HayDatos);
    EXPECT_EQ(fx.Main().Scalar("SELECT group_concat(Costo) FROM V_MA_ARTICULOS"), antes);
    EXPECT_TRUE(host.Messages().empty());
}

TEST(MinutosAHorasTest, HoursKeepFourDecimals) {
    const struct {
        const char* minutos;
        int segundos;
        const char* horas;
    } casos[] = {{"90", 30, "1.5083"}, {"10", 0, "0.1667"}, {"0", 20, "0.0056"}, {"0", 0, "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.minutos);
        EXPECT_EQ(MinutosAHoras(vb::Currency::fromText(c.minutos), c.segundos).toText(), c.horas);
    }
}

}  // namespace
}  // namespace propagation_test
