/*
 * Checks ExisteArticulo, which turns what a user typed or scanned into an article, trying
 * identifiers, barcodes, supplier codes and price lists, and splitting off quantity or batch
 * prefixes. Llamada bundles its many reference arguments with starting values that make a change
 * visible. The fixture seeds articles whose codes overlap on purpose, and the tests vary the
 * arguments, the program name and the global settings. A successful call normally leaves the
 * padded article id in codigo and the article's row in rs.
 */
#include <gtest/gtest.h>

#include "ado/FaultInjection.h"
#include "ado/Recordset.h"
#include "settings_fixture.h"
#include "startup/ArticleCodes.h"
#include "startup/Configuration.h"
#include "suite/App.h"

namespace {

using SettingsFixture = settings_test::Fixture;

// Codes are stored right-aligned in 25 characters: "777" gets 22 blanks in front. A code longer
// than 25 would make the unsigned subtraction wrap and the string constructor throw.
std::string A25(const std::string& codigo) { return std::string(25 - codigo.size(), ' ') + codigo; }
// Doubles each single quote so the text can stand inside an SQL literal: O'1 becomes O''1.
std::string Sql(const std::string& texto) {
    std::string s;
    for (char c : texto) s += c == '\'' ? std::string("''") : std::string(1, c);
    return s;
}

// One call with the arguments a test looks at afterwards.
struct Llamada {
    explicit Llamada(std::string texto) : codigo(std::move(texto)) {}

    std::string codigo;
    ado::RecordsetPtr rs;
    bool soloLectura = true;
    bool buscaPorId = false;
    // This text marks an argument the routine has not written, which is different from one it has
    // emptied.
    std::string descripcion = "sin tocar";
    std::string cuenta;
    std::string udBase = "sin tocar";
    std::string lista;
    // A negative start tells an untouched quantity from the 0 that "0*777" gives.
    double cantidad = -1;
    // An arbitrary price that the lookups are expected to leave as it is.
    vb::Currency precio = vb::Currency::fromLong(7);
    std::string lote = "sin tocar";
    std::string tipo;
    int16_t aviso = 0;

    // The members themselves are passed, so whatever the routine writes stays in the object for
    // the checks. A second call would start from those results, which is why each try uses a new
    // Llamada.
    bool Ejecuta() {
        return ExisteArticulo(codigo, rs, soloLectura, buscaPorId, descripcion, cuenta, udBase, lista, cantidad,
                              precio, lote, tipo, aviso);
    }
    // Needs an open recordset on a row, so call it only after a successful Ejecuta.
    std::string Columna(const std::string& nombre) const { return vb::TextOf((*rs)(nombre).Value()); }
};

class ArticleCodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both extra texts are appended to a fixed list and so must begin with a comma or be
        // empty. Ids are escaped here, but the extra values go in as they are.
        const auto articulo = [&](const std::string& id, const std::string& columnas, const std::string& valores) {
            fx.Main().Execute("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdUnidad" + columnas +
                              ") VALUES ('" + Sql(A25(id)) + "', 'ART " + Sql(id) + "', 'UN'" + valores + ")");
        };
        articulo("777", ", CodigoBarra, IdTipo", ", '" + A25("7790001000017") + "', '   1'");
        articulo("555", "", "");
        // The barcode of article 100 is the id of article 555, which sets up the clash tested
        // below.
        articulo("100", ", CodigoBarra", ", '" + A25("555") + "'");
        articulo("200", ", CodigoBarraDUN, UD_TTE, CodigoBarra2", ", '" + A25("DUN1") + "', 'CAJ', '" + A25("ALT2") + "'");
        // The barcode is stored without the leading minus sign that the scanned form carries.
        articulo("300", ", CodigoBarra", ", '" + A25("012345678901") + "'");
        articulo("301", ", CodigoBarra", ", '" + A25("2123456789012") + "'");
        articulo("400", ", CodigoArtProveedor, CuentaProveedor", ", '" + A25("PROV-9") + "', 'P001'");
        articulo("401", ", CodigoArtProveedor, CuentaProveedor", ", '1.25', 'P001'");
        articulo("O'1", "", "");
        // Three price list rows: a purchase list entry for article 400, one for an article 999
        // that does not exist, and one for 401 in a list of type V, which the supplier search must
        // pass over.
        fx.Main().Execute("INSERT INTO V_MA_PRECIOS (IdLista, TipoLista, IdArticulo, IdArticuloProveedor, IdUnidad) "
                          "VALUES ('   5', 'C', '" + A25("400") + "', '" + A25("XYZ") + "', 'KG'),"
                          "('   5', 'C', '" + A25("999") + "', '" + A25("GHOST.1") + "', 'KG'),"
                          "('   5', 'V', '" + A25("401") + "', '" + A25("VTA") + "', 'KG')");
    }
    SettingsFixture fx;
};

TEST_F(ArticleCodesTest, ResolvesIdentifiersAndEveryKindOfBarcode) {
    const struct {
        const char* texto;
        const char* id;
        const char* unidad;  // the extra IDUNIDAD column's value (the first one: the article's own)
    } casos[] = {
        {"777", "777", "UN"},
        {"7790001000017", "777", "UN"},
        {"555", "555", "UN"},  // an id of one article and a barcode of another: the id wins
        {"DUN1", "200", "UN"},
        {"ALT2", "200", "UN"},
        {"-012345678901", "300", "UN"},    // 13 characters, "-0": the scanner's sign is dropped
        {"-2123456789012", "301", "UN"},   // 14 characters, "-2"
        {"O'1", "O'1", "UN"},
    };
    // Asking for the id first must not change any outcome, since a text that is no id still goes
    // on to the barcodes.
    for (const bool buscaPorId : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.texto) + (buscaPorId ? " by id" : ""));
            Llamada l{c.texto};
            l.buscaPorId = buscaPorId;
            ASSERT_TRUE(l.Ejecuta());
            // Whichever code was typed, the argument comes back as the article's own padded id.
            EXPECT_EQ(l.codigo, A25(c.id));
            EXPECT_EQ(l.descripcion, std::string("ART ") + c.id);
            EXPECT_EQ(l.udBase, "UN");
            EXPECT_EQ(l.Columna("UDBASE"), "UN");
            EXPECT_EQ(l.precio, vb::Currency::fromLong(7));
        }
    }
}

TEST_F(ArticleCodesTest, BarcodeUnitsComeInTheAddedColumn) {
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET UMCB2 = 'PAQ' WHERE IdArticulo = '" + A25("200") + "'");
    Llamada caja{"DUN1"};
    ASSERT_TRUE(caja.Ejecuta());
    // Two columns are added at the end, the unit of the code and then the base unit. They are read
    // by position because the article has an IdUnidad of its own. The index is reused for the
    // later recordsets, which must therefore have the same number of columns.
    const long ultima = caja.rs->Fields().Count() - 1;
    EXPECT_EQ(vb::TextOf((*caja.rs)(ultima - 1).Value()), "CAJ");  // IDUNIDAD of the box
    EXPECT_EQ(vb::TextOf((*caja.rs)(ultima).Value()), "UN");       // UDBASE

    // Without a box unit the added column falls back to the article's own unit, UN.
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET UD_TTE = NULL WHERE IdArticulo = '" + A25("200") + "'");
    Llamada sinUnidad{"DUN1"};
    ASSERT_TRUE(sinUnidad.Ejecuta());
    EXPECT_EQ(vb::TextOf((*sinUnidad.rs)(ultima - 1).Value()), "UN");

    Llamada alternativo{"ALT2"};
    ASSERT_TRUE(alternativo.Ejecuta());
    EXPECT_EQ(vb::TextOf((*alternativo.rs)(ultima - 1).Value()), "PAQ");
}

TEST_F(ArticleCodesTest, UnknownAndBlankCodes) {
    // A blank code is refused before anything is looked up: no recordset is created and no
    // argument is written.
    Llamada blanco{"   "};
    EXPECT_FALSE(blanco.Ejecuta());
    EXPECT_EQ(blanco.udBase, "sin tocar");
    EXPECT_EQ(blanco.rs, nullptr);

    Llamada corto{"12"};
    corto.buscaPorId = true;
    EXPECT_FALSE(corto.Ejecuta());
    EXPECT_FALSE(corto.buscaPorId);  // 3 characters or fewer: the id is tried in the cascade only
    // Unlike a blank code, an unknown one goes through the searches: the base unit is emptied and
    // a recordset at its end is left behind, while the description is not touched.
    EXPECT_EQ(corto.udBase, "");
    ASSERT_NE(corto.rs, nullptr);
    EXPECT_TRUE(corto.rs->Eof());
    EXPECT_EQ(corto.descripcion, "sin tocar");

    // The first text has 14 characters and starts with "-0", so it fits neither scanner form, 13
    // with "-0" or 14 with "-2", and stays as typed. The second checks that a quote is treated as
    // part of the code.
    for (const char* texto : {"-0123456789012", "' OR 1=1 --"}) {
        SCOPED_TRACE(texto);
        Llamada l{texto};
        EXPECT_FALSE(l.Ejecuta());
        EXPECT_EQ(l.codigo, texto);
    }
}

TEST_F(ArticleCodesTest, QuantityPrefix) {
    // The number before the asterisk goes to cantidad and the rest is looked up: 3 and 777.
    Llamada tres{"3*777"};
    ASSERT_TRUE(tres.Ejecuta());
    EXPECT_EQ(tres.cantidad, 3.0);
    EXPECT_EQ(tres.codigo, A25("777"));

    // A quantity of zero is handed back, but the lookup fails and the code keeps its prefix,
    // although article 777 exists.
    Llamada cero{"0*777"};
    EXPECT_FALSE(cero.Ejecuta());
    EXPECT_EQ(cero.cantidad, 0.0);
    EXPECT_EQ(cero.codigo, "0*777");

    // The prefix is gone from codigo even though the search fails, so the caller gets back only
    // the part after the asterisk.
    Llamada signo{"2*-012345678901"};  // after a quantity the minus sign stays
    EXPECT_FALSE(signo.Ejecuta());
    EXPECT_EQ(signo.codigo, "-012345678901");

    // Under this program name the prefix is not split off, so the whole text is searched as a code
    // and cantidad keeps its -1.
    suite::App::SetEXEName("Articulos");
    Llamada maestro{"3*777"};
    EXPECT_FALSE(maestro.Ejecuta());
    EXPECT_EQ(maestro.cantidad, -1.0);
    EXPECT_EQ(maestro.codigo, "3*777");
}

TEST_F(ArticleCodesTest, BatchPrefixOnlyWithAutomaticBatches) {
    const struct {
        const char* texto;
        bool encontrado;
        // The part before the letter A, in either case, is the batch: "15A777" gives 15 and "a777"
        // an empty batch. "15A12B" finds no article, and the batch argument is then left alone.
        const char* lote;
    } casos[] = {{"15A777", true, "15"}, {"a777", true, ""}, {"15A12B", false, "sin tocar"}};
    for (const bool lotes : {true, false}) {
        gAsignacionAutomaticaDeLoteING = lotes;
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.texto) + (lotes ? " with batches" : ""));
            Llamada l{c.texto};
            // With the setting off the same texts are plain codes, and none of them exists.
            EXPECT_EQ(l.Ejecuta(), lotes && c.encontrado);
            EXPECT_EQ(l.lote, lotes ? c.lote : "sin tocar");
        }
    }
}

TEST_F(ArticleCodesTest, SupplierCodes) {
    Llamada propio{"PROV-9"};
    // Blanks around the account are ignored; the stored value is P001.
    propio.cuenta = " P001 ";
    ASSERT_TRUE(propio.Ejecuta());
    EXPECT_EQ(propio.codigo, A25("400"));

    // A supplier code counts only for the supplier it is stored under, so the same text with
    // another account finds nothing.
    Llamada otraCuenta{"PROV-9"};
    otraCuenta.cuenta = "P002";
    EXPECT_FALSE(otraCuenta.Ejecuta());

    // XYZ appears only in the price list row, so both the account and the list are needed. The
    // list " 5 " has to match the stored value, which is padded to four characters.
    Llamada lista{"XYZ"};
    lista.cuenta = "P001";
    lista.lista = " 5 ";
    ASSERT_TRUE(lista.Ejecuta());
    EXPECT_EQ(lista.codigo, A25("400"));
    EXPECT_EQ(lista.descripcion, "ART 400");

    Llamada ventas{"VTA"};  // only purchase lists count
    ventas.cuenta = "P001";
    ventas.lista = "5";
    EXPECT_FALSE(ventas.Ejecuta());

    Llamada conPunto{"1.25"};  // stored as typed
    conPunto.cuenta = "P001";
    ASSERT_TRUE(conPunto.Ejecuta());
    EXPECT_EQ(conPunto.codigo, "1.25");
    // The description shows that article 401 was found, although codigo was not replaced by its
    // id.
    EXPECT_EQ(conPunto.descripcion, "ART 401");

    // With no account given, supplier codes do not resolve.
    Llamada sinCuenta{"PROV-9"};
    EXPECT_FALSE(sinCuenta.Ejecuta());

    // A list row whose article is not in the master falls through with the
    // list's article code.
    Llamada fantasma{"GHOST.1"};
    fantasma.cuenta = "P001";
    fantasma.lista = "5";
    EXPECT_FALSE(fantasma.Ejecuta());
    EXPECT_EQ(fantasma.codigo, A25("999"));
    // The unit comes from the list row as well, so after a failed call codigo and udBase may
    // already hold values from the list.
    EXPECT_EQ(fantasma.udBase, "KG");
}

TEST_F(ArticleCodesTest, BusinessUnitCheckOfTheSalesPrograms) {
    gRazonSocialPorUnidad = true;
    // Article 777 is seeded with IdTipo 1, so unit 2 makes it an article of another unit.
    gUnidadNegocio = "   2";
    fx.host.FailOnUnexpectedMessage(false);

    Llamada aqui{"777"};  // this program does not check
    EXPECT_TRUE(aqui.Ejecuta());
    EXPECT_TRUE(fx.host.Messages().empty());

    suite::App::SetEXEName("VENTAS");
    Llamada rechazado{"777"};
    EXPECT_FALSE(rechazado.Ejecuta());
    ASSERT_EQ(fx.host.Messages().size(), 1u);
    EXPECT_EQ(fx.host.Messages()[0].prompt, kMsgArticuloOtraUnidad);
    EXPECT_EQ(rechazado.codigo, A25("777"));  // the refused article is still described
    EXPECT_EQ(rechazado.descripcion, "ART 777");

    Llamada avisado{"777"};
    // Entering with 1 lets the article through, and the 2 that comes back tells the caller that
    // the unit differed. No dialog is shown, as the final message count confirms.
    avisado.aviso = 1;
    EXPECT_TRUE(avisado.Ejecuta());
    EXPECT_EQ(avisado.aviso, 2);

    Llamada pedido{"777"};
    // This document type passes although the units still differ.
    pedido.tipo = "np";
    EXPECT_TRUE(pedido.Ejecuta());

    Llamada sinUnidad{"555"};  // an article without unit is never of another one
    EXPECT_TRUE(sinUnidad.Ejecuta());

    // Now the unit equals the article's IdTipo, and the count below still includes only the
    // refusal.
    gUnidadNegocio = "   1";
    Llamada propia{"777"};
    EXPECT_TRUE(propia.Ejecuta());
    EXPECT_EQ(fx.host.Messages().size(), 1u);
}

TEST_F(ArticleCodesTest, AFailedLookupAsksTheErrorDialogUnderTheRoutinesName) {
    auto faults = ado::FaultInjector::Arm(SettingsFixture::kServidor);
    fx.Conecta(gDB(), "OSTRANA");
    const std::string titulo = " - ExisteArticulo Aviso al operador!!! - 2 ";

    // Ignore: the identifier lookup is skipped and the barcode still resolves.
    faults->RefuseAtCall(1, 208);
    fx.host.AnswerNext(forms::vbIgnore);  // the database class's own dialog
    fx.host.AnswerNext(forms::vbIgnore);
    Llamada ignorada{"7790001000017"};
    EXPECT_TRUE(ignorada.Ejecuta());
    EXPECT_EQ(ignorada.codigo, A25("777"));
    ASSERT_EQ(fx.host.Messages().size(), 2u);
    EXPECT_TRUE(fx.host.Messages()[1].title.ends_with(titulo)) << fx.host.Messages()[1].title;

    // Abort: the routine is left with false and the arguments as they stand.
    faults->RefuseAtCall(1, 208);
    fx.host.AnswerNext(forms::vbIgnore);
    fx.host.AnswerNext(forms::vbAbort);
    Llamada abortada{"7790001000017"};
    EXPECT_FALSE(abortada.Ejecuta());
    EXPECT_EQ(abortada.codigo, "7790001000017");
    EXPECT_EQ(abortada.descripcion, "sin tocar");
    // Two dialogs for each of the two failed lookups; the list still holds those of the first
    // call.
    EXPECT_EQ(fx.host.Messages().size(), 4u);
    ado::FaultInjector::DisarmAll();
}

TEST_F(ArticleCodesTest, AnUpdatableRecordsetWhenNotReadOnly) {
    Llamada l{"777"};
    l.soloLectura = false;
    // The caller provides the recordset here, while the other tests start with a null pointer and
    // let the routine supply it.
    l.rs = std::make_shared<ado::Recordset>();
    ASSERT_TRUE(l.Ejecuta());
    (*l.rs)("Descripcion").SetValue(vb::Variant("CAMBIADA"));
    // The new description has to reach the table itself, which the query below reads separately
    // from the recordset.
    l.rs->Update();
    EXPECT_EQ(fx.Main().Scalar("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IdArticulo = '" + A25("777") + "'"),
              "CAMBIADA");
}

}  // namespace
