/*
 * Drives the article window against a test database and checks what it shows, stores and tells the
 * operator. A test writes rows into TA_CONFIGURACION, opens the window through its single shared
 * instance, puts text into fields by name, then runs a field's validation or sends a key, F2 being
 * the save. Results are read from the window, from the tables through fx.main and from the
 * messages fx.host recorded. The instance and gCantidadDecimales outlive a test, so both are reset
 * at its end. Settings the window takes when it loads must be written before it is opened.
 */
#include "articles/FrmArtAlta.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "ArticlesFixture.h"
#include "forms/Constants.h"
#include "forms/ListView.h"
#include "runtime/Strings.h"
#include "startup/Configuration.h"

namespace {

using articles_test::A25;
using articles_test::Fixture;
using articles_test::Sql;

class FrmArtAltaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two decimals and the rates 21 and 10.5 are what the expected figures in the tests rest
        // on, such as 157.30 and 11.01.
        gCantidadDecimales = "2";
        Setting("PIVA", "21");
        Setting("PIVAREC", "10.5");
    }
    // Runs while fx still exists, since members are destroyed after TearDown, so the window goes
    // before the database it works on.
    void TearDown() override {
        FrmArtAlta::LiberaInstancia();
        gCantidadDecimales.clear();
    }

    // Deletes before inserting, so a key ends with one row whatever the fixture or SetUp put
    // there. A test can therefore replace a value, even with the window already open.
    void Setting(const std::string& clave, const std::string& valor) {
        fx.Execute("DELETE FROM TA_CONFIGURACION WHERE Clave = " + Sql(clave));
        fx.Execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', " + Sql(clave) + ", " +
                   Sql(valor) + ")");
    }

    // Shown modeless so the call returns at once and the test can go on driving the window. A
    // second call gives the same instance, contents included, unless LiberaInstancia ran in
    // between.
    FrmArtAlta& Ventana() {
        FrmArtAlta& v = FrmArtAlta::Instancia();
        v.Show(forms::vbModeless);
        return v;
    }

    // Only puts the text in. Valida runs the checks and derives the figures, so a test can fill
    // several fields before either happens.
    void Escribe(FrmArtAlta& v, const char* campo, const std::string& texto) { v.Campo(campo).SetText(texto); }
    void Valida(FrmArtAlta& v, const char* campo) { v.CampoValida(v.Campo(campo)); }

    // The window's entries, settings and messages here are written with the
    // decimal point: these tests pin that convention.
    Fixture fx{vb::Locale::enUS()};
};

TEST_F(FrmArtAltaTest, LoadReadsItsSettings) {
    Setting("TIPOEAN", "2ccCCCCxx");
    Setting("WSArticulos", "http://base.example/");
    FrmArtAlta& v = Ventana();
    // The pattern holds six letters c, two small and four capital, and both cases count towards
    // the length of the code.
    EXPECT_EQ(v.DigitosCodigo(), 6);
    EXPECT_EQ(v.ChkBaseMaestra.Value(), forms::vbChecked);
    // No entry in the settings file: "&Mantener valores al grabar" is unticked.
    EXPECT_EQ(v.ChkLimpiar.Value(), forms::vbUnchecked);
    EXPECT_EQ(v.Campo("TasaIVA").Text(), "21");
    EXPECT_EQ(v.ActiveControl(), &v.Campo("Codigo"));
}

// With VAT in the master price, price = cost x (1 + markup) x (1 + rate): 100 x 1.30 x 1.21 =
// 157.30. An exempt article, or a master without VAT, leaves out the last factor and gives 130.00.
// The way back divides by the same factors, so 121 / 1.21 = 100 equals the cost and the markup is
// 0. A cost of 0 also gives markup 0, as there is nothing to divide by.
TEST_F(FrmArtAltaTest, PriceAndMarkupArithmetic) {
    struct Caso {
        const char* nombre;
        bool conIva;
        bool exento;
        const char* costo;
        const char* utilidad;  // typed markup, or nullptr when the price is typed
        const char* precio;
        const char* precioEsperado;
        const char* utilidadEsperada;
    };
    const Caso casos[] = {
        {"markup with VAT", true, false, "100", "30", "", "157.30", "30"},
        {"markup, exempt", true, true, "100", "30", "", "130.00", "30"},
        {"markup, master without VAT", false, false, "100", "30", "", "130.00", "30"},
        {"markup 0 keeps the price", true, false, "100", "0", "99", "99", "0"},
        {"markup from the price with VAT", true, false, "100", nullptr, "157.30", "157.30", "30"},
        {"price not above the cost", true, false, "100", nullptr, "121", "121", "0"},
        {"cost 0", true, false, "0", nullptr, "50", "50", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Written before Ventana so that the window of this row loads with it.
        Setting("MaestroArticuloConIva", c.conIva ? "SI" : "NO");
        FrmArtAlta& v = Ventana();
        v.Inicializa();
        v.CasillaDe("Exento").SetValue(c.exento ? forms::vbChecked : forms::vbUnchecked);
        Escribe(v, "Costo", c.costo);
        Escribe(v, "Precio", c.precio);
        // Validating the markup derives the price, and validating the price derives the markup.
        // Only one of the two is validated per row, so the other field shows the result.
        if (c.utilidad != nullptr) {
            Escribe(v, "Utl_P1", c.utilidad);
            Valida(v, "Utl_P1");
        } else {
            Valida(v, "Precio");
        }
        EXPECT_EQ(v.Campo("Precio").Text(), c.precioEsperado);
        EXPECT_EQ(v.Campo("Utl_P1").Text(), c.utilidadEsperada);
        // The next row needs a new window: the shared instance would otherwise carry this row's
        // state and settings over.
        FrmArtAlta::LiberaInstancia();
    }
}

// The window holds a finer price than it shows: 7 x 1.30 x 1.21 = 11.011, displayed as 11.01.
// Validating the displayed text starts from the rounded figure, 11.01 / 1.21 / 7 = 1.29988, so the
// markup becomes 29.99 instead of 30.
TEST_F(FrmArtAltaTest, RoundedPriceRevalidatedDerivesTheMarkupAgain) {
    Setting("MaestroArticuloConIva", "SI");
    FrmArtAlta& v = Ventana();
    Escribe(v, "Costo", "7");
    Valida(v, "Costo");
    Escribe(v, "Utl_P1", "30");
    Valida(v, "Utl_P1");
    EXPECT_EQ(v.Campo("Precio").Text(), "11.01");
    EXPECT_EQ(v.PrecioVenta().toText(), "11.011");
    Valida(v, "Precio");
    EXPECT_EQ(v.Campo("Utl_P1").Text(), "29.99");
}

// The rate has two checks in order: first the range 0 to 100, then whether it is one of the
// configured rates. So 100.01 gets the range message, while 100 is in range and gets the second
// one. An empty rate and 0 pass without being configured. The amounts are refused at 11
// characters, one over the limit of 10.
TEST_F(FrmArtAltaTest, FieldValidationMessages) {
    FrmArtAlta& v = Ventana();
    const struct {
        const char* campo;
        const char* valor;
        const char* mensaje;  // nullptr: passes
    } casos[] = {
        {"TasaIVA", "", nullptr},
        {"TasaIVA", "0", nullptr},
        {"TasaIVA", "10.5", nullptr},
        {"TasaIVA", "100.01", "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"},
        {"TasaIVA", "100", "Alicuota de IVA no habilitada en configuración"},
        {"Costo", "12345678901", "Verifique el campo COSTO, limite 10 caracteres"},
        {"Precio", "12345678901", "Verifique el campo precio, limite 10 caracteres"},
        {"CuentaProveedor", "NOEXISTE", "El Codigo Ingresado es inexistente!!!"},
    };
    // The refusals below are expected, so the host must not fail the test when a message appears;
    // the loop checks the messages itself.
    fx.host.FailOnUnexpectedMessage(false);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + "=" + c.valor);
        // Messages pile up over the whole loop on one window, so each case compares with the count
        // before it. This also shows that a refusal speaks exactly once.
        const size_t antes = fx.host.Messages().size();
        Escribe(v, c.campo, c.valor);
        Valida(v, c.campo);
        EXPECT_EQ(v.Error(), c.mensaje != nullptr);
        if (c.mensaje == nullptr) {
            EXPECT_EQ(fx.host.Messages().size(), antes);
        } else {
            ASSERT_EQ(fx.host.Messages().size(), antes + 1);
            EXPECT_EQ(fx.host.Messages().back().prompt, c.mensaje);
            EXPECT_EQ(fx.host.Messages().back().title, "Aviso al operador...");
        }
    }
}

TEST_F(FrmArtAltaTest, KeysAndPriceCheckMode) {
    FrmArtAlta& v = Ventana();
    v.Campo("Descripcion").SetFocus();
    v.DispatchKeyDown(forms::vbKeyF5, 0);  // no Tag: nothing happens
    EXPECT_TRUE(v.Visible());

    // With the price check box ticked, focus sent to the price lands back on the barcode field,
    // ready for the next code.
    v.ChkControlPrecios.SetValue(forms::vbChecked);
    v.Campo("Precio").SetFocus();
    EXPECT_EQ(v.ActiveControl(), &v.Campo("Codigo"));
    v.ChkControlPrecios.SetValue(forms::vbUnchecked);

    // F2 with an empty description saves nothing, yet accepts and hides.
    v.DispatchKeyDown(forms::vbKeyF2, 0);
    EXPECT_TRUE(v.pAceptar);
    EXPECT_FALSE(v.Visible());
    EXPECT_EQ(fx.main->Scalar("SELECT COUNT(*) FROM V_MA_ARTICULOS"), "0");

    // F2 has hidden the window, so it is shown again for Escape. Escape clears pAceptar and
    // unloads the window, where F2 only hid it.
    v.Show(forms::vbModeless);
    v.DispatchKeyDown(forms::vbKeyEscape, 0);
    EXPECT_FALSE(v.pAceptar);
    EXPECT_FALSE(v.IsLoaded());
}

TEST_F(FrmArtAltaTest, EnterValidatesAndMovesOn) {
    FrmArtAlta& v = Ventana();
    // With this box ticked, Enter goes from the description straight to the price.
    v.ChkOrdenDP.SetValue(forms::vbChecked);
    v.Campo("Descripcion").SetFocus();
    Escribe(v, "Descripcion", "LECHE");
    v.PressKey(forms::vbKeyReturn);
    EXPECT_EQ(v.ActiveControl(), &v.Campo("Precio"));

    fx.host.FailOnUnexpectedMessage(false);
    v.Campo("TasaIVA").SetFocus();
    // 150 is outside 0 to 100, so Enter validates, sets the error and leaves the focus where it
    // was for the operator to correct the entry.
    Escribe(v, "TasaIVA", "150");
    v.PressKey(forms::vbKeyReturn);
    EXPECT_TRUE(v.Error());
    EXPECT_EQ(v.ActiveControl(), &v.Campo("TasaIVA"));
}

// One exempt article at cost 100, with 121 in Precio1 and 150 in Precio3 so that a test can tell
// which price class was read. Its rate is 0 and its picture NULL. Codes are stored right-aligned
// with leading spaces ('   1', '  UN'), and lookups must match that form. List 1 exists but has no
// row for the article.
void ArticuloGuardado(Fixture& fx) {
    fx.Execute("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, Pesable) VALUES ('   1', 'LACTEOS', 1)");
    fx.Execute("INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  UN', 'UNIDAD')");
    fx.Execute("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra, IdRubro, IdUnidad, Costo, Precio1, "
               "Precio3, TasaIVA, Exento, RutaImagen) VALUES (" +
               Sql(A25("77")) + ", 'LECHE ENTERA', " + Sql(A25("7790001")) +
               ", '   1', '  UN', 100, 121, 150, 0, 1, NULL)");
    fx.Execute("INSERT INTO V_MA_PRECIOSCAB (IdLista, TipoLista, Nombre) VALUES ('   1', 'V', 'MOSTRADOR')");
}

TEST_F(FrmArtAltaTest, StoredArticleShownByBarcode) {
    ArticuloGuardado(fx);
    // Class 3 selects Precio3, hence 150 and not 121 below. The article is exempt, so no VAT is
    // taken off and the markup is (150 - 100) / 100 = 50 %.
    Setting("ClasePrecioVenta", "3");
    FrmArtAlta& v = Ventana();
    Escribe(v, "Codigo", "7790001");
    Valida(v, "Codigo");
    EXPECT_TRUE(v.Existe());
    EXPECT_FALSE(v.Error());
    EXPECT_EQ(v.Campo("Descripcion").Text(), "LECHE ENTERA");
    EXPECT_EQ(v.Campo("Precio").Text(), "150");
    EXPECT_EQ(v.Campo("TasaIVA").Text(), "21");  // 0 in the row: the configured rate
    EXPECT_EQ(v.CasillaDe("Exento").Value(), forms::vbChecked);
    EXPECT_EQ(v.DescripcionDe("IdRubro").Text(), "LACTEOS");
    EXPECT_EQ(v.Campo("Utl_P1").Text(), "50");
    EXPECT_EQ(v.ActiveControl(), &v.Campo("Precio"));

    // A configured list without a row for the article empties the price.
    Setting("Velk_ListaPR", "1");
    // The window is still open, so this validation also shows that the list setting is read at
    // lookup time and not only on loading.
    Valida(v, "Codigo");
    EXPECT_EQ(v.Campo("Precio").Text(), "");
}

// A column name cannot be a bound parameter, so the class has to be checked before it becomes part
// of one. The values are numbers outside 1 to 8 and texts that carry SQL of their own. Each is
// tried with no list and with list 1, because the price comes from a different table in the two
// cases. The article must still be shown, with an empty price and the message.
TEST_F(FrmArtAltaTest, OnlyTheClassesOneToEightOfTheSaleClassReachAColumnName) {
    ArticuloGuardado(fx);
    fx.host.AnswerWhen("Configuracion invalida", forms::vbOK);
    fx.Execute("INSERT INTO TA_USUARIOS (Nombre, PassWord) VALUES ('CAJERO', 'x1y2')");
    const char* invalidas[] = {"9", "0", "31", "1 FROM TA_USUARIOS; DELETE FROM TA_USUARIOS; SELECT Precio1",
                               "1 FROM V_MA_PRECIOS; DELETE FROM TA_USUARIOS --",
                               "1 FROM V_MA_PRECIOS WHERE 1 = 0; DELETE FROM TA_USUARIOS WHERE Nombre <> ?; SELECT Precio1",
                               "1, (SELECT PassWord FROM TA_USUARIOS) AS Precio1"};
    for (const char* lista : {"", "1"}) {
        for (const char* clase : invalidas) {
            SCOPED_TRACE(std::string("list '") + lista + "', class " + clase);
            Setting("Velk_ListaPR", lista);
            Setting("ClasePrecioVenta", clase);
            FrmArtAlta& v = Ventana();
            // Starting from 999 proves that the lookup emptied the price; a field that began empty
            // would pass without it.
            v.Campo("Precio").SetText("999");
            const size_t avisos = fx.host.Messages().size();
            Escribe(v, "Codigo", "7790001");
            Valida(v, "Codigo");
            EXPECT_EQ(v.Campo("Descripcion").Text(), "LECHE ENTERA");
            EXPECT_EQ(v.Campo("Precio").Text(), "");
            std::vector<std::string> avisosNuevos = fx.host.Prompts();
            // Drops the prompts of earlier rounds, since the host keeps them all and only this
            // round's are to be checked.
            avisosNuevos.erase(avisosNuevos.begin(), avisosNuevos.begin() + static_cast<long>(avisos));
            // (Moving the focus from the barcode field validates it again.)
            EXPECT_FALSE(avisosNuevos.empty());
            for (const std::string& aviso : avisosNuevos)
                EXPECT_EQ(aviso, "Configuracion invalida: el valor de ClasePrecioVenta debe ser una clase de precio de 1 a 8");
            // The one user is still there, so none of the DELETE texts was run.
            EXPECT_EQ(fx.main->Scalar("SELECT COUNT(*) FROM TA_USUARIOS"), "1");
            FrmArtAlta::LiberaInstancia();
        }
    }
}

// Saving a new article also creates what it refers to. In an empty table it gets code 1, the rubro
// typed only as a description is added as 1000, and the unit left blank becomes UD with its own
// row. The apostrophe in the description must reach the table unchanged. With list 1 configured, a
// price row is written there too, carrying the list's name.
TEST_F(FrmArtAltaTest, NewArticleSavedWithItsCodesAndListRow) {
    fx.Execute("INSERT INTO V_MA_PRECIOSCAB (IdLista, TipoLista, Nombre) VALUES ('   1', 'V', 'MOSTRADOR')");
    Setting("Velk_ListaPR", "1");
    FrmArtAlta& v = Ventana();
    v.DesdeConsulta = true;
    Escribe(v, "Codigo", "7791234");
    Escribe(v, "Descripcion", "YERBA O'HARA");
    Escribe(v, "Costo", "100");
    Escribe(v, "Precio", "130");
    Escribe(v, "Utl_P1", "30");
    Escribe(v, "TasaIVA", "10.5");
    v.DescripcionDe("IdRubro").SetText("INFUSIONES");
    v.DispatchKeyDown(forms::vbKeyF2, 0);

    EXPECT_FALSE(v.Error());
    // The window stays open after this save, ready for another article; here DesdeConsulta was set
    // before F2.
    EXPECT_TRUE(v.Visible());
    EXPECT_EQ(v.LblProceso.Caption(), "Se ha grabado correctamente el articulo " + A25("1"));
    const auto filas = fx.main->Query(
        "SELECT IdArticulo, Descripcion, CodigoBarra, IdRubro, IdUnidad, Costo, Precio1, TasaIVA FROM V_MA_ARTICULOS");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], A25("1"));
    EXPECT_EQ(filas[0][1], "YERBA O'HARA");
    EXPECT_EQ(filas[0][2], A25("7791234"));
    EXPECT_EQ(filas[0][3], "1000");
    EXPECT_EQ(filas[0][4], "  UD");
    EXPECT_EQ(filas[0][5], "100");
    EXPECT_EQ(filas[0][6], "130");
    EXPECT_EQ(filas[0][7], "10.5");
    EXPECT_EQ(fx.main->Scalar("SELECT Descripcion FROM V_TA_RUBROS WHERE IdRubro = '1000'"), "INFUSIONES");
    EXPECT_EQ(fx.main->Scalar("SELECT Descripcion FROM V_TA_UNIDAD WHERE IdUnidad = '  UD'"), "UNIDAD");
    EXPECT_EQ(fx.main->Scalar("SELECT Precio1 || '/' || Costo || '/' || Nombre FROM V_MA_PRECIOS WHERE IdLista = '   1'"),
              "130/100/MOSTRADOR");
}

TEST_F(FrmArtAltaTest, UpdateIsOneTransactionRolledBackOnFailure) {
    ArticuloGuardado(fx);
    Setting("Velk_ListaPR", "1");
    // Makes the list row fail while the article itself could be written, so a save that was not
    // one transaction would leave the new description behind.
    fx.Execute("CREATE TRIGGER no_list BEFORE INSERT ON V_MA_PRECIOS BEGIN SELECT RAISE(ABORT, 'list refused'); END");
    FrmArtAlta& v = Ventana();
    v.DesdeConsulta = true;
    Escribe(v, "Codigo", "7790001");
    Valida(v, "Codigo");
    Escribe(v, "Descripcion", "LECHE DESCREMADA");
    fx.host.FailOnUnexpectedMessage(false);
    v.DispatchKeyDown(forms::vbKeyF2, 0);

    EXPECT_TRUE(v.Error());
    EXPECT_EQ(fx.main->Scalar("SELECT Descripcion FROM V_MA_ARTICULOS"), "LECHE ENTERA");
    ASSERT_FALSE(fx.host.Messages().empty());
    EXPECT_EQ(fx.host.Messages().back().title, "Aviso al Operador!");
    EXPECT_NE(fx.host.Messages().back().prompt.find("list refused"), std::string::npos);
    // The error record is kept although the save was rolled back, so it must not be part of that
    // transaction.
    EXPECT_EQ(fx.main->Scalar("SELECT COUNT(*) FROM AUX_ERR"), "1");

    fx.Execute("DROP TRIGGER no_list");
    // Same window, nothing typed again: the failed save has kept the operator's entries and left
    // no transaction open that would stop a second try.
    v.DispatchKeyDown(forms::vbKeyF2, 0);
    EXPECT_FALSE(v.Error());
    EXPECT_EQ(fx.main->Scalar("SELECT Descripcion FROM V_MA_ARTICULOS"), "LECHE DESCREMADA");
    // The rubro typed as a code is kept.
    EXPECT_EQ(fx.main->Scalar("SELECT IdRubro FROM V_MA_ARTICULOS"), "   1");
}

}  // namespace

namespace {

// F5 asks for a search text and then opens a modal list. Both answers have to be queued before the
// key is sent, because DispatchKeyDown does not return until the dialogs are over.
TEST_F(FrmArtAltaTest, F5InTheBarcodeFieldShowsTheChosenArticle) {
    ArticuloGuardado(fx);
    FrmArtAlta& v = Ventana();
    fx.host.InputNext(std::string("LECHE"));
    fx.host.OnModalOnce("Lib_FrmCons3", [](forms::Form& f) {
        auto& lista = dynamic_cast<forms::ListView&>(*f.FindControl("ListView1"));
        ASSERT_GT(lista.ListItems().Count(), 0);
        // ListItems counts from 1, so this is the first row found.
        lista.SetSelectedItem(&lista.ListItems().Item(1));
        f.FindControl("CmdAceptar")->Click();
    });
    v.Campo("Codigo").SetFocus();
    v.DispatchKeyDown(forms::vbKeyF5, 0);
    EXPECT_TRUE(v.Existe());
    // The field shows the barcode without the leading spaces it is stored with.
    EXPECT_EQ(v.Campo("Codigo").Text(), "7790001");
    EXPECT_EQ(v.Campo("Descripcion").Text(), "LECHE ENTERA");
}

}  // namespace

namespace {

// After a save with kept values the unit code stays but its description box is empty. The second
// save must take that blank as nothing typed: writing it would erase KILOGRAMO for every article
// that uses KG, and treating the unit as missing would replace KG.
TEST_F(FrmArtAltaTest, KeptValuesSaveLeavesTheStoredUnitDescriptionAlone) {
    ArticuloGuardado(fx);
    fx.Execute("INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  KG', 'KILOGRAMO')");
    fx.Execute("UPDATE V_MA_ARTICULOS SET IdUnidad = '  KG'");
    FrmArtAlta& v = Ventana();
    v.DesdeConsulta = true;
    v.ChkLimpiar.SetValue(forms::vbChecked);
    Escribe(v, "Codigo", "7790001");
    Valida(v, "Codigo");
    EXPECT_EQ(v.DescripcionDe("IdUnidad").Text(), "KILOGRAMO");
    v.DispatchKeyDown(forms::vbKeyF2, 0);
    ASSERT_FALSE(v.Error());
    // The kept values: the codes stay, the description boxes are emptied.
    EXPECT_EQ(vb::Trim(v.Campo("IdUnidad").Text()), "KG");
    EXPECT_EQ(v.DescripcionDe("IdUnidad").Text(), "");
    Escribe(v, "Codigo", "7790001");
    Escribe(v, "Descripcion", "LECHE ENTERA");
    v.DispatchKeyDown(forms::vbKeyF2, 0);
    ASSERT_FALSE(v.Error());
    EXPECT_EQ(fx.main->Scalar("SELECT Descripcion FROM V_TA_UNIDAD WHERE IdUnidad = '  KG'"), "KILOGRAMO");
    EXPECT_EQ(fx.main->Scalar("SELECT IdUnidad FROM V_MA_ARTICULOS WHERE IdArticulo = " + Sql(A25("77"))), "  KG");
}

// Two saves in one window, because the second starts from what the first left behind. Two articles
// show that it did not overwrite the first, and the price table must stay empty since there is no
// list to write to.
TEST_F(FrmArtAltaTest, NoConfiguredListWritesNoListRow) {
    FrmArtAlta& v = Ventana();
    v.DesdeConsulta = true;
    for (const char* descripcion : {"ARROZ", "FIDEOS"}) {
        Escribe(v, "Descripcion", descripcion);
        Escribe(v, "Costo", "10");
        Escribe(v, "Precio", "13");
        v.DispatchKeyDown(forms::vbKeyF2, 0);
        ASSERT_FALSE(v.Error()) << descripcion;
    }
    EXPECT_EQ(fx.main->Scalar("SELECT COUNT(*) FROM V_MA_ARTICULOS"), "2");
    EXPECT_EQ(fx.main->Scalar("SELECT COUNT(*) FROM V_MA_PRECIOS"), "0");
}

// F7 looks the code up, and leaving the field validates it again. The second lookup fails as well
// but must stay silent, so exactly one message is recorded after the focus has moved.
TEST_F(FrmArtAltaTest, F7OnAnUnknownBarcodeTellsTheOperatorOnce) {
    FrmArtAlta& v = Ventana();
    v.ChkLimpiar.SetValue(forms::vbChecked);
    v.Campo("Codigo").SetFocus();
    Escribe(v, "Codigo", "999000111");
    fx.host.AnswerWhen("El producto no existe", forms::vbOK);
    v.DispatchKeyDown(forms::vbKeyF7, 0);
    v.Campo("Descripcion").SetFocus();
    ASSERT_EQ(fx.host.Messages().size(), 1u);
    EXPECT_EQ(fx.host.Messages()[0].prompt, "El producto no existe, complete la descripcion para darlo de alta!");
}

}  // namespace

namespace {

// The image control has to cover exactly the same rectangle as the box, so the four comparisons go
// together: changing the position or size of one means changing the other.
TEST_F(FrmArtAltaTest, PictureBoxSizeAndWhatSitsUnderIt) {
    FrmArtAlta& v = Ventana();
    EXPECT_EQ(v.PicLogo.Width(), 2775);
    EXPECT_EQ(v.PicLogo.Height(), 2535);
    EXPECT_EQ(v.imglogo.Left(), v.PicLogo.Left());
    EXPECT_EQ(v.imglogo.Top(), v.PicLogo.Top());
    EXPECT_EQ(v.imglogo.Width(), v.PicLogo.Width());
    EXPECT_EQ(v.imglogo.Height(), v.PicLogo.Height());
    // Top to bottom in the picture column, without overlapping.
    const forms::Control* columna[] = {&v.PicLogo, &v.CmdPegar, &v.lblReferencia, &v.ListView1, &v.lblMensaje};
    for (size_t i = 1; i < std::size(columna); ++i) {
        SCOPED_TRACE(columna[i]->Name());
        // A control may start where the one above ends, but no higher.
        EXPECT_GE(columna[i]->Top(), columna[i - 1]->Top() + columna[i - 1]->Height());
    }
    for (const forms::Control* boton : {&v.CmdBuscar1, &v.CmdGoogle, &v.CmdQuitar1}) EXPECT_EQ(boton->Top(), v.CmdPegar.Top());
    // Every picture button says what it does.
    EXPECT_EQ(v.CmdGoogle.Caption(), "Google");
}

}  // namespace

namespace {

// A w x h 24-bit bitmap.
void EscribeBmp(const std::filesystem::path& ruta, int w, int h) {
    // Bitmap rows are padded to a multiple of 4 bytes. A width of 8 needs 24 and gets no padding,
    // while a width of 5 needs 15 and takes 16. With 6 rows of 24 the pixel data is 144 bytes and
    // the file 198, the 54 being the 14-byte file header plus the 40-byte information header.
    const int fila = (w * 3 + 3) / 4 * 4;
    const uint32_t datos = static_cast<uint32_t>(fila * h), total = 54 + datos;
    std::string b = "BM";
    // The format is little-endian, so bytes go out lowest first by shifting, whatever the byte
    // order of the machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF); };
    u32(total); u32(0); u32(54);
    u32(40); u32(static_cast<uint32_t>(w)); u32(static_cast<uint32_t>(h)); u16(1); u16(24); u32(0); u32(datos);
    u32(2835); u32(2835); u32(0); u32(0);
    b += std::string(datos, '\x40');
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the window opens it.
    std::ofstream(ruta, std::ios::binary) << b;
}

// The database keeps the path with a backslash, Imagenes\1.jpg, whatever the system, while the
// file itself lies in the folder Imagenes under the name of the article code. The chosen bitmap is
// therefore stored under a new name and extension, not under its original path.
TEST_F(FrmArtAltaTest, StoredPicturePathsTakeTheSuitesForm) {
    Setting("RutaImagenes", "Imagenes");
    EscribeBmp(fx.dir / "elegida.bmp", 8, 6);
    FrmArtAlta& v = Ventana();
    v.DesdeConsulta = true;
    Escribe(v, "Descripcion", "YERBA");
    // The file dialog's answer must be queued before the click that opens the dialog.
    fx.host.FileNext((fx.dir / "elegida.bmp").string());
    v.CmdBuscar1_Click();
    ASSERT_FALSE(v.imglogo.Picture().IsEmpty());
    v.DispatchKeyDown(forms::vbKeyF2, 0);
    ASSERT_FALSE(v.Error());
    const std::string id = Sql(A25("1"));
    EXPECT_EQ(fx.main->Scalar("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo = " + id), "Imagenes\\1.jpg");
    EXPECT_TRUE(std::filesystem::exists(fx.dir / "Imagenes" / "1.jpg"));

    // Shown and saved again: the stored path is read back as this system's file.
    fx.Execute("UPDATE V_MA_ARTICULOS SET CodigoBarra = " + Sql(A25("7795")) + " WHERE IdArticulo = " + id);
    Escribe(v, "Codigo", "7795");
    Valida(v, "Codigo");
    ASSERT_TRUE(v.Existe());
    EXPECT_EQ(v.Campo("RutaImagen").Text(), "Imagenes\\1.jpg");
    ASSERT_FALSE(v.imglogo.Picture().IsEmpty());
    // Saving an unchanged picture must neither complain nor alter the path, although the picture
    // shown was loaded from the very file the path names.
    v.DispatchKeyDown(forms::vbKeyF2, 0);
    ASSERT_FALSE(v.Error());
    EXPECT_TRUE(fx.host.Messages().empty());
    EXPECT_EQ(fx.main->Scalar("SELECT RutaImagen FROM V_MA_ARTICULOS WHERE IdArticulo = " + id), "Imagenes\\1.jpg");
}

// The demo's settings on a comma workstation: its rates are stored as
// "10.5", which must be 10.5 there as well, so an article at 10.5 % VAT (typed
// "10,5", or pasted "10.5") is accepted and saved. Pins the comma convention.
TEST(FrmArtAltaDemoComma, AcceptsAndSavesAnArticleAtTheDemosReducedVatRate) {
    articles_test::Fixture fx{vb::Locale::esAR()};
    std::ifstream archivo(std::string(VAR_SCHEMA_DIR) + "/demo/main/10_configuracion.sql");
    ASSERT_TRUE(archivo.good());
    const std::string demo((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
    // The fixture's own rows go first, so that the demo's values are the only ones in force.
    fx.Execute("DELETE FROM TA_CONFIGURACION");
    fx.Execute(demo);
    // Guards the premise: if the demo stored the rate with a comma, the test would no longer cover
    // a point read on a comma workstation.
    ASSERT_EQ(fx.main->Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'PIVAREC'"), "10.5");
    // No company-group server in this folder.
    fx.Execute("UPDATE TA_CONFIGURACION SET ValorAux = '' WHERE Clave = 'GRP_Tablas'");
    fx.Execute("INSERT INTO V_MA_PRECIOSCAB (IdLista, TipoLista, Nombre) VALUES ('   1', 'V', 'MOSTRADOR')");
    gCantidadDecimales = "2";
    FrmArtAlta& v = FrmArtAlta::Instancia();
    v.Show(forms::vbModeless);
    for (const char* tasa : {"10.5", "10,5", "27", "21"}) {
        SCOPED_TRACE(tasa);
        v.Campo("TasaIVA").SetText(tasa);
        v.CampoValida(v.Campo("TasaIVA"));
        EXPECT_FALSE(v.Error());
    }
    fx.host.AnswerWhen("Alicuota de IVA", forms::vbOK);
    // One text that is no number in either convention, one number above 100 and one word. 1.0.0
    // must not be read as 1 or 100 by dropping points.
    for (const char* tasa : {"1.0.0", "105", "diez"}) {
        SCOPED_TRACE(tasa);
        v.Campo("TasaIVA").SetText(tasa);
        v.CampoValida(v.Campo("TasaIVA"));
        EXPECT_TRUE(v.Error());
    }
    v.DesdeConsulta = true;
    v.Campo("Codigo").SetText("7791234");
    v.Campo("Descripcion").SetText("YERBA");
    v.Campo("Costo").SetText("100");
    v.Campo("Precio").SetText("130,50");
    v.Campo("TasaIVA").SetText("10,5");
    v.DescripcionDe("IdRubro").SetText("INFUSIONES");
    v.DispatchKeyDown(forms::vbKeyF2, 0);
    EXPECT_FALSE(v.Error());
    // The columns hold numbers, so they come back with a point although 10,5 and 130,50 were
    // typed.
    EXPECT_EQ(fx.main->Scalar("SELECT TasaIVA || '/' || Precio1 FROM V_MA_ARTICULOS WHERE CodigoBarra = " +
                              Sql(A25("7791234"))),
              "10.5/130.5");
    // This test does not use the FrmArtAltaTest class, so it has to release the window and clear
    // the global itself.
    FrmArtAlta::LiberaInstancia();
    gCantidadDecimales.clear();
}

}  // namespace
