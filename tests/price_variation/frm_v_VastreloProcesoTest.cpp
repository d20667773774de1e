// Variation runs end to end on a copy of the demo installation: the
// operator's input and questions, the rows stored, replicated and handed on,
// and the end of the run.

#include "vastrelo_fixture.h"

#include "runtime/ErrorSteps.h"

#include "lookup/FrmFiltrosCarga.h"
#include "price_variation/VastreloTextos.h"
#include "startup/Formatting.h"
#include "suite/ClsVisorConsultas.h"

namespace vastrelo_test {
namespace {

// Runs the price variation window from the GRABAR button to the final notice and compares the
// stored rows with figures worked out by hand. A test narrows the articles, sets known costs and
// prices, registers the answers to the questions it expects, opens the window and presses GRABAR
// through Graba. It then reads the main database, the points of sale and the group server back.
// What the window asked, announced and handed on is read from Mensajes, avisos, replicaciones,
// insumos and grillas. Answers and dialog handlers have to be registered before the step that
// raises the question or dialog, because the whole run happens inside that call.
class ProcesoTest : public Fixture {
protected:
    // A money column of an article (master) or of its list row, with 4 decimals.
    std::string Maestro(int articulo, const std::string& columna) {
        // The column goes into the SQL as written, so an expression works too. The fixed four
        // decimals make the result text, and callers compare with "7.0000", not "7".
        return Scalar("SELECT printf('%.4f', " + columna + ") FROM V_MA_ARTICULOS WHERE IdArticulo = '" +
                      Id(articulo) + "'");
    }
    // Reads sale rows only (TipoLista 'V'). The list number must come padded to four characters,
    // as in "   2", although the window itself is opened with "2|V". The table parameter lets the
    // same reading serve the draft table.
    std::string Lista(const std::string& lista, int articulo, const std::string& columna,
                      const std::string& tabla = "V_MA_PRECIOS") {
        return Scalar("SELECT printf('%.4f', " + columna + ") FROM " + tabla + " WHERE IdLista = '" + lista +
                      "' AND TipoLista = 'V' AND IdArticulo = '" + Id(articulo) + "'");
    }
    std::string Texto(int articulo, const std::string& columna) {
        return Scalar("SELECT " + columna + " FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(articulo) + "'");
    }
    // Writes straight to the main database, past the window. Tests also call it while an error
    // dialog shows, to play the part of another workstation changing the article in the middle of
    // a run.
    void Articulo(int articulo, const std::string& asignaciones) {
        Main().Execute("UPDATE V_MA_ARTICULOS SET " + asignaciones + " WHERE IdArticulo = '" + Id(articulo) + "'");
    }
    // The condition names no TipoLista, so rows with this list number change whatever their type,
    // while Lista reads back only the sale ones.
    void FilaLista(const std::string& lista, int articulo, const std::string& asignaciones) {
        Main().Execute("UPDATE V_MA_PRECIOS SET " + asignaciones + " WHERE IdLista = '" + lista +
                       "' AND IdArticulo = '" + Id(articulo) + "'");
    }
    // Returns once the run has ended, with its questions and dialogs already answered, so results
    // can be checked on the next line.
    void Graba(Ventana& v) {
        std::string clave = "GRABAR";
        v.Kelvast1_BotonPulsado(clave);
    }
    // The exact question of a percentage run without a filter. The value must be written as the
    // window shows it, in the workstation's own format: "1,5" under a decimal comma.
    static std::string T3(const std::string& valor) {
        return "Esta por aplicar una variacion del " + valor + "% a todos los articulos \r\n-Confirma ?";
    }
    // One value read in the main database and at each target, "|"-joined.
    std::string EnCadaBase(const std::string& sql) {
        // The values come in the order main, POS1, POS2, group server, and the last one is
        // followed by a bar as well: "132.00|120.00|120.00|132.00|" means that only the main
        // database and the group server hold the new price.
        std::string valores;
        for (const char* base : {"OSTRANA", "POS1", "POS2", "GRUPO"}) {
            testing_support::SqliteFile db(dir / (std::string(base) + ".db"));
            valores += db.Scalar(sql) + "|";
        }
        return valores;
    }
    // Gives the four databases the same starting rows, so that a target still holding the old
    // price afterwards shows that nothing was sent to it.
    void EnCadaBaseEjecuta(const std::string& sql) {
        for (const char* base : {"OSTRANA", "POS1", "POS2", "GRUPO"})
            testing_support::SqliteFile(dir / (std::string(base) + ".db")).Execute(sql);
    }
    // The filter dialog answers with these families and the run's question
    // on them is confirmed.
    void FiltraFamilias(const std::string& familias) {
        // The handler runs while the dialog is up: it fills the field and accepts, as an operator
        // would. It must be in place before OptTipo(2) is clicked, since that click opens the
        // dialog.
        host.OnModal("FrmFiltrosCarga", [familias](forms::Form& f) {
            auto& d = dynamic_cast<FrmFiltrosCarga&>(f);
            d.Campo("Familias").SetText(familias);
            d.CmdAceptar_Click();
        });
        // Only a fragment from the middle of the question is given, so the answer holds whatever
        // percentage the run asks about.
        host.AnswerWhen("con la siguiente condición:\r\nFamilias: " + familias + "\r\n", forms::vbYes);
    }
};

// Each article is one case, worked from its cost. 1020: 100 + 10% = 110, with 21% VAT 133.10.
// 1021: 200 + 10% = 220, with 10.5% VAT 243.10. 1024 is exempt, so 50 + 10% stays at 55. The user
// 'OTRO' is a marker: it survives only on a row the run did not store.
TEST_F(ProcesoTest, PercentageOnTheMasterStoresRoundedPricesMarkupAndUserAndReplicates) {
    SoloArticulos(1020, 1024);  // 1023 is suspended
    Articulo(1020, "Costo = 100, TasaIVA = 21, Exento = 0, Precio1 = 1, Usuario = 'OTRO', DesdeTrigger = 1");
    Articulo(1021, "Costo = 200, TasaIVA = 10.5, Exento = 0, Precio1 = 1, Usuario = 'OTRO'");
    Articulo(1022, "Costo = 0, Precio1 = 7, Usuario = 'OTRO'");
    Articulo(1023, "Costo = 100, Precio1 = 7, Usuario = 'OTRO'");
    Articulo(1024, "Costo = 50, Exento = 1, Precio1 = 1, Usuario = 'OTRO'");
    host.AnswerWhen(T3("10"), forms::vbYes, "Atención!");
    Ventana& v = Abre();
    v.TxtFields.SetText("10");
    v.OptDestino(1).SetValue(true);
    Graba(v);

    EXPECT_EQ(Mensajes(), std::vector<std::string>{T3("10")});
    EXPECT_EQ(avisos, std::vector<std::string>{"FINALIZADO"});
    EXPECT_EQ(Maestro(1020, "Precio1"), "133.1000");
    // The markup is taken from the price before VAT: 110 over a cost of 100 gives 10, not the 33.1
    // that the stored 133.10 would suggest.
    EXPECT_EQ(Maestro(1020, "Utilidad"), "10.0000");
    EXPECT_EQ(Texto(1020, "Usuario"), "ADMIN");
    EXPECT_EQ(Texto(1020, "DesdeTrigger"), "0");
    EXPECT_EQ(Maestro(1021, "Precio1"), "243.1000");
    EXPECT_EQ(Maestro(1024, "Precio1"), "55.0000");
    // A zero origin and a suspended article are passed over.
    EXPECT_EQ(Maestro(1022, "Precio1"), "7.0000");
    EXPECT_EQ(Texto(1022, "Usuario"), "OTRO");
    EXPECT_EQ(Maestro(1023, "Precio1"), "7.0000");
    // Three of the five articles were stored: 1020, 1021 and 1024. The size is asserted first
    // because the lines below index the vector.
    ASSERT_EQ(v.replicaciones.size(), 3u);
    EXPECT_EQ(v.replicaciones[0].tabla, "V_MA_ARTICULOS");
    EXPECT_EQ(v.replicaciones[0].operacion, 2);
    EXPECT_EQ(v.replicaciones[0].condicion, " where idarticulo = '" + Id(1020) + "'");
    EXPECT_TRUE(v.insumos.empty());
    EXPECT_FALSE(v.PicMsg.Visible());
    // The first point of sale takes the article table.
    testing_support::SqliteFile pos(dir / "POS1.db");
    EXPECT_EQ(pos.Scalar("SELECT printf('%.2f', Precio1) FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(1020) + "'"),
              "133.10");
}

// No destination is chosen here, so the run lands on the cost, destination 0. The sale price stays
// where it is, and the markup has to fall because the cost under it rose.
TEST_F(ProcesoTest, ACostDestinationStoresTheSaleClassMarkupOverTheNewCost) {
    SoloArticulos(1001, 1001);
    Articulo(1001, "Costo = 100, Precio1 = 145.20, TasaIVA = 21, Exento = 0, Utilidad = 45");
    host.AnswerWhen(T3("10"), forms::vbYes);
    Ventana& v = Abre();
    v.TxtFields.SetText("10");
    Graba(v);
    EXPECT_EQ(Maestro(1001, "Costo"), "110.0000");
    // 145.20 holds 120.00 net: 9.0909% over the new cost of 110.
    EXPECT_EQ(Maestro(1001, "Utilidad"), "9.0909");
    EXPECT_EQ(Maestro(1001, "Precio1"), "145.2000");
}

// A percentage of -100 would bring the price to zero and anything lower would make it negative, so
// the lower limit itself is refused along with zero and text. The rounding cases carry a valid 10,
// so that the refusal can only come from the rounding field.
TEST_F(ProcesoTest, InputThatIsRefusedChangesNothing) {
    SoloArticulos(1001, 1001);
    Articulo(1001, "Costo = 100, Precio1 = 7");
    const struct {
        const char* valor;
        const char* redondeo;
        const char* mensaje;
    } casos[] = {
        {"0", "2", vastrelo::kValorFueraDeRango},     {"abc", "2", vastrelo::kValorFueraDeRango},
        {"-100", "2", vastrelo::kValorFueraDeRango},  {"-150", "2", vastrelo::kValorFueraDeRango},
        {"10", "", vastrelo::kRedondeoNoNumerico},     {"10", "x", vastrelo::kRedondeoNoNumerico},
    };
    for (const auto& c : casos) {
        host.AnswerWhen(c.mensaje, forms::vbOK);
    }
    Ventana& v = Abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " / " + c.redondeo);
        // Messages pile up over the whole test, so each case counts from where the last one ended.
        // Exactly one more message means that the refusal came instead of the confirmation, not
        // after it.
        const size_t antes = Mensajes().size();
        v.TxtFields.SetText(c.valor);
        v.TxtRedondeo.SetText(c.redondeo);
        Graba(v);
        ASSERT_EQ(Mensajes().size(), antes + 1);
        EXPECT_EQ(Mensajes().back(), c.mensaje);
    }
    EXPECT_EQ(Maestro(1001, "Precio1"), "7.0000");
    EXPECT_TRUE(avisos.empty());
}

TEST_F(ProcesoTest, OperatorNumbersFollowTheWorkstationsDecimalComma) {
    // The locale is set before the window opens and stays in force to the end of the test, so the
    // field is read and the question is written under the same convention.
    vb::ScopedLocale coma{vb::Locale::esAR()};
    SoloArticulos(1001, 1001);
    Articulo(1001, "Costo = 100, TasaIVA = 21, Exento = 0");
    host.AnswerWhen(T3("1,5"), forms::vbYes);
    Ventana& v = Abre();
    v.TxtFields.SetText("1,5");
    v.TxtRedondeo.SetText("2");
    v.OptDestino(1).SetValue(true);
    Graba(v);
    EXPECT_EQ(Maestro(1001, "Precio1"), "122.8200");  // 101.50 with 21% VAT, 122.815 half to even
}

// A percentage with more than four decimals is rounded as written, not
// through the nearest double: these texts lie just past a half.
TEST_F(ProcesoTest, APercentageIsRoundedToFourDecimalsFromItsText) {
    SoloArticulos(1001, 1001);
    // The texts are put together with the separator in force, so the cases mean the same number on
    // any workstation.
    const std::string punto = vb::Locale::current().decimalSeparator;
    // 10.0000500000000001 lies just above the half between 10.0000 and 10.0001, so it must become
    // 10.0001, which takes 100 to 110.0001. 69.32425000000001 must likewise become 69.3243, giving
    // 169.3243. Taken as an exact half and rounded to even, the two would end at 110.0000 and
    // 169.3242.
    const struct { const char* entero; const char* decimales; const char* precio; } casos[] = {
        {"10", "0000500000000001", "110.0001"},
        {"69", "32425000000001", "169.3243"},
    };
    host.AnswerWhen("Esta por aplicar una variacion del ", forms::vbYes);
    Ventana& v = Abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.entero) + punto + c.decimales);
        // The price goes back to 7 before each case, so a result left by the previous case cannot
        // pass for this one. The article is exempt to keep VAT out of the last decimals.
        Articulo(1001, "Costo = 100, Exento = 1, Precio1 = 7");
        v.TxtFields.SetText(std::string(c.entero) + punto + c.decimales);
        v.TxtRedondeo.SetText("4");
        v.OptDestino(1).SetValue(true);
        Graba(v);
        EXPECT_EQ(Maestro(1001, "Precio1"), c.precio);
    }
}

// A percentage pasted or scripted into the field (the key filter never saw
// it), under each convention: the run asks with the figure written, or
// refuses the text; never a multiple of it. Both conventions are pinned.
TEST_F(ProcesoTest, APastedPercentageIsTheFigureWrittenOrRefused) {
    SoloArticulos(1001, 1001);
    Articulo(1001, "Costo = 100, Precio1 = 7");
    // For each text, the figure the question must show under the decimal point and under the
    // decimal comma; a null pointer means the text is refused. "1.000" is 1 under the point but
    // 1000 under the comma, while "1.5" is one and a half under both, since a single digit after
    // the point cannot be a group of thousands.
    const struct { const char* texto; const char* punto; const char* coma; } casos[] = {
        {"1.5", "1.5", "1,5"},    {"0.5", "0.5", "0,5"},     {"5.", "5", "5"},          {"10.5", "10.5", "10,5"},
        {"10,5", "10.5", "10,5"}, {"0,10", "0.1", "0,1"},    {"1.000", "1", "1000"},    {"1,000", "1000", "1"},
        {"1.0.0", nullptr, nullptr}, {"1,2.3,4", nullptr, nullptr}, {"1.000,5", nullptr, "1000,5"},
        {"2.5%", nullptr, nullptr},
    };
    // The confirmation is answered No, so the table tests only how the text is read, and the price
    // of 7 must still be there after both conventions.
    host.AnswerWhen("Esta por aplicar una variacion del ", forms::vbNo);
    host.AnswerWhen(vastrelo::kValorFueraDeRango, forms::vbOK);
    for (const bool coma : {false, true}) {
        // A new window is opened inside each locale's scope, so nothing it set up under one
        // convention carries over to the other.
        vb::ScopedLocale convencion{coma ? vb::Locale::esAR() : vb::Locale::enUS()};
        Ventana& v = Abre();
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.texto) + (coma ? " (comma)" : " (point)"));
            const char* leido = coma ? c.coma : c.punto;
            const size_t antes = Mensajes().size();
            v.TxtFields.SetText(c.texto);
            v.TxtRedondeo.SetText("2");
            Graba(v);
            ASSERT_EQ(Mensajes().size(), antes + 1);
            EXPECT_EQ(Mensajes().back(), leido ? T3(leido) : std::string(vastrelo::kValorFueraDeRango));
        }
    }
    EXPECT_EQ(Maestro(1001, "Precio1"), "7.0000");
}

TEST_F(ProcesoTest, PolicyAsksWithItsCoefficientsAndWritesEveryClass) {
    SoloArticulos(1001, 1001);
    Articulo(1001, "Costo = 100, Utilidad = 44, Usuario = 'OTRO'");
    // The coefficients are shown in the operator's number format, which is why 48.5 goes through
    // Local. Classes with a zero coefficient are listed as well. This question comes first and the
    // usual confirmation follows it.
    const std::string pregunta =
        "Atención: se aplicará la Politica de precios    1 POLITICA ESTANDAR con los siguientes coeficientes: \r"
        "35% (Lista)\r" + test_support::Local("48.5") + "% (Tarjeta)\r20% (Mayorista)\r28% (Contado)\r15% (Oferta)\r0% (Precio Nº 6)\r"
        "0% (Precio Nº 7)\r0% (Precio Nº 8)\rPulse Aceptar para comenzar";
    const std::string t1 = "Esta por aplicar una politica de precios a todos los articulos \r\n-Confirma ?";
    host.AnswerWhen(pregunta, forms::vbOK, "Aviso al operador");
    host.AnswerWhen(t1, forms::vbYes);
    Ventana& v = Abre();
    v.OptTipoAplic(1).Click();
    v.txtPolitica.SetText("1");
    Graba(v);
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{pregunta, t1}));
    // Each price is the cost of 100 plus its coefficient: 35% gives 135, 48.5% gives 148.50. A
    // zero coefficient does not skip the class: prices 6 to 8 are written with the bare cost.
    const char* esperados[] = {"135", "148.5", "120", "128", "115", "100", "100", "100"};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(Maestro(1001, "Precio" + std::to_string(i)), vb::Currency::fromText(esperados[i - 1]).toText(4))
            << i;
    // Unlike a percentage run, a policy run leaves the markup and the user of the article as they
    // were.
    EXPECT_EQ(Maestro(1001, "Utilidad"), "44.0000");
    EXPECT_EQ(Texto(1001, "Usuario"), "OTRO");
}

TEST_F(ProcesoTest, PolicyRefusalsChangeNothing) {
    SoloArticulos(1001, 1001);
    Articulo(1001, "Costo = 100, Precio1 = 7");
    host.AnswerWhen("Pulse Aceptar para comenzar", forms::vbCancel);
    host.AnswerWhen(vastrelo::kCanceladoUsuario, forms::vbOK);
    host.AnswerWhen(vastrelo::kPoliticaIncorrecta, forms::vbOK);
    Ventana& v = Abre();
    v.OptTipoAplic(1).Click();
    v.txtPolitica.SetText("1");
    Graba(v);
    v.txtPolitica.SetText("99");
    Graba(v);
    // Three messages from two attempts: the coefficients question and the cancellation notice for
    // policy 1, then the refusal alone for policy 99, which never gets as far as showing
    // coefficients.
    ASSERT_EQ(Mensajes().size(), 3u);
    EXPECT_EQ(Mensajes()[1], vastrelo::kCanceladoUsuario);
    EXPECT_EQ(Mensajes()[2], vastrelo::kPoliticaIncorrecta);
    EXPECT_EQ(Maestro(1001, "Precio1"), "7.0000");
}

TEST_F(ProcesoTest, ListRunCountsItsRowsOrShowsThemAndNamesTheListInTheReplication) {
    SoloArticulos(1001, 1006);  // list 2 holds 1002, 1004 and 1006
    for (int a : {1002, 1004, 1006}) FilaLista("   2", a, "Costo = 100, Precio1 = 120, Utilidad = 20, ConIva = 0");
    // The same article in another list, at a price of its own, shows that the run's statement is
    // limited to the chosen list.
    FilaLista("   1", 1002, "Precio1 = 77");
    host.AnswerWhen(T3("10"), forms::vbYes);
    // Answers whichever question comes next after the confirmation, here the offer to show the
    // updated rows. Declining it leads to the count message; accepting it, as in the second run,
    // opens the grid instead.
    host.AnswerNext(forms::vbNo);   // first run: no grid
    host.AnswerWhen("Se actualizaron correctamente 3 registros.", forms::vbOK);
    Ventana& v = Abre("2|V");
    v.TxtFields.SetText("10");
    v.OptOrigen(1).SetValue(true);
    Graba(v);
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{T3("10"), vastrelo::kVerConsulta,
                                                    "Se actualizaron correctamente 3 registros."}));
    // 120 + 10% = 132, stored without VAT because the row has ConIva = 0. Over the cost of 100
    // that is a markup of 32.
    EXPECT_EQ(Lista("   2", 1004, "Precio1"), "132.0000");
    EXPECT_EQ(Lista("   2", 1004, "Utilidad"), "32.0000");
    EXPECT_EQ(Lista("   1", 1002, "Precio1"), "77.0000");
    ASSERT_EQ(v.replicaciones.size(), 3u);
    EXPECT_EQ(v.replicaciones[1].tabla, "VT_MA_PRECIOS_ARTICULOS");
    EXPECT_EQ(v.replicaciones[1].condicion,
              " where idarticulo = '" + Id(1004) + "' AND IDLISTA = '   2' AND TIPOLISTA = 'V'");
    // The list condition belongs to the run's statement, not to the filter.
    EXPECT_EQ(v.mFiltro, "");

    // Second run: the grid of the updated rows instead of the count.
    int filas = 0;
    // The grid is read while the dialog is up, and hiding the form ends the dialog so that the run
    // can go on. Four rows are the heading plus the three updated ones.
    host.OnModalOnce("FrmVisorConsultas", [&](forms::Form& f) {
        auto& visor = dynamic_cast<suite::FrmVisorConsultas&>(f);
        filas = visor.grdDatos.Rows();
        EXPECT_EQ(visor.Caption(), vastrelo::kTituloConsulta);
        EXPECT_EQ(visor.grdDatos.TextMatrix(0, 3), "Lista");
        f.Hide();
    });
    host.AnswerNext(forms::vbYes);
    Graba(v);
    EXPECT_EQ(filas, 4);
    ASSERT_EQ(v.grillas.size(), 1u);
    EXPECT_NE(v.grillas[0].find(" FROM VT_MA_PRECIOS_ARTICULOS WHERE IDARTICULO IN('"), std::string::npos);
    EXPECT_NE(v.grillas[0].find(" AND  IDLISTA = '   2' AND TIPOLISTA = 'V'"), std::string::npos);
    // The second run starts from what the first one stored: 132 + 10% = 145.20.
    EXPECT_EQ(Lista("   2", 1004, "Precio1"), "145.2000");
}

TEST_F(ProcesoTest, AClassNameWithABracketStaysOneColumnAlias) {
    SoloArticulos(1001, 1002);
    Ajuste("NOM_PCLASE2", "Tarjeta [x] 3]");
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerNext(forms::vbYes);
    std::string titulo, id, precio;
    std::vector<std::string> cabecera;
    host.OnModalOnce("FrmVisorConsultas", [&](forms::Form& f) {
        const forms::FlexGrid& g = dynamic_cast<suite::FrmVisorConsultas&>(f).grdDatos;
        // Columns 0 to 2 hold the article, its description and its cost, and the price classes
        // follow, so class 2 with its configured name stands in column 4.
        titulo = g.TextMatrix(0, 4);
        for (int c = 0; c < 3; ++c) cabecera.push_back(g.TextMatrix(0, c));
        id = g.TextMatrix(1, 0);
        precio = g.TextMatrix(1, 3);
        f.Hide();
    });
    Ventana& v = Abre("2|V");
    v.TxtFields.SetText("10");
    Graba(v);
    EXPECT_EQ(titulo, "Tarjeta [x] 3]");
    EXPECT_EQ(cabecera, (std::vector<std::string>{"IDARTICULO", "DESCRIPCIONARTICULO", "COSTO"}));
    ASSERT_FALSE(id.empty());
    // The price as the program writes amounts: configured decimals, the workstation's format.
    EXPECT_EQ(precio, FmtMoneda(vb::Currency::fromText(Lista("   2", std::stoi(id), "Precio1")), -1));
    // Inside a bracketed SQL alias a closing bracket is written twice. The name has two of them,
    // after the x and at the end, and one more closes the alias, hence the three in a row. Without
    // the doubling the alias would end at "Tarjeta [x".
    EXPECT_NE(v.grillas.at(0).find("PRECIO2 AS [Tarjeta [x]] 3]]]"), std::string::npos);
}

TEST_F(ProcesoTest, RetailDraftRunWritesDraftRowsAndLeavesTheListPrices) {
    SoloArticulos(1001, 1003);
    Ajuste("RETAIL", "SI");
    Ajuste("PreciosArticulosPorBorrador", "SI");
    Ajuste("ClasePrecioVenta", "4");
    // The list cost of 90 differs on purpose from the master cost of 80 given to 1002 below, so
    // the draft shows which of the two it was built on.
    for (int a : {1001, 1002, 1003})
        FilaLista("   1", a, "Costo = 90, Precio4 = 100, Precio1 = 111, Utilidad = 5, ConIva = 0, DesdeTrigger = 1");
    Articulo(1002, "Costo = 80");
    host.AnswerWhen(T3("10"), forms::vbYes);
    Ventana& v = Abre("1|V");
    // The window opens with the configured sale class already chosen as destination, so the test
    // sets only the origin.
    ASSERT_TRUE(v.OptDestino(4).Value());
    v.TxtFields.SetText("10");
    v.OptOrigen(4).SetValue(true);
    Graba(v);
    // The origin is the list price, which a draft run does not change. The second run therefore
    // computes 100 + 10% = 110 again instead of building on the first draft, which would give 121.
    Graba(v);  // a second run overwrites the same drafts
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{T3("10"), T3("10")}));  // no count, no grid
    EXPECT_EQ(Scalar("SELECT count(*) FROM V_MA_PRECIOS_BORRADOR"), "3");
    const std::string borrador = "V_MA_PRECIOS_BORRADOR";
    EXPECT_EQ(Lista("   1", 1002, "Precio4", borrador), "110.0000");
    EXPECT_EQ(Lista("   1", 1002, "Precio1", borrador), "111.0000");
    EXPECT_EQ(Lista("   1", 1002, "Costo", borrador), "80.0000");
    EXPECT_EQ(Lista("   1", 1002, "Utilidad", borrador), "37.5000");  // 110 over the master cost of 80
    EXPECT_EQ(Scalar("SELECT Nombre || '|' || Usuario || '|' || DesdeTrigger FROM V_MA_PRECIOS_BORRADOR "
                     "WHERE IdArticulo = '" + Id(1002) + "'"),
              "LISTA MINORISTA|ADMIN|0");
    // The list rows keep their prices; only the trigger flag is written.
    EXPECT_EQ(Lista("   1", 1002, "Precio4"), "100.0000");
    EXPECT_EQ(Lista("   1", 1002, "DesdeTrigger"), "0.0000");
    // Two runs, three articles and two tables each time: the draft row first, then its list row.
    ASSERT_EQ(v.replicaciones.size(), 12u);
    EXPECT_EQ(v.replicaciones[0].tabla, "V_MA_PRECIOS_BORRADOR");
    EXPECT_EQ(v.replicaciones[0].operacion, 1);
    EXPECT_EQ(v.replicaciones[0].condicion,
              " IDARTICULO = '" + Id(1001) + "' AND TIPOLISTA = 'V' and idlista = '   1'");
    EXPECT_EQ(v.replicaciones[1].tabla, "VT_MA_PRECIOS_ARTICULOS");
}

// Points are added to the markup, not to the price: 30 + 5 = 35% over the cost of 100 gives 135,
// whereas 5% on the price of 130 would give 136.50.
TEST_F(ProcesoTest, MarkupPointsRepriceTheSaleClassAndNeverWriteTheCost) {
    SoloArticulos(1001, 1002);
    FilaLista("   2", 1002, "Costo = 100, Precio1 = 130, Utilidad = 30, ConIva = 0");
    const std::string t2 = "Esta por aplicar una variacion de 5 puntos sobre el markup de todos los articulos \r\n-Confirma ?";
    host.AnswerWhen(t2, forms::vbYes);
    host.AnswerWhen(vastrelo::kVerConsulta, forms::vbNo);
    host.AnswerWhen("Se actualizaron correctamente 1 registros.", forms::vbOK);
    Ventana& v = Abre("2|V");
    v.OptTipoAplic(2).Click();
    v.TxtFields.SetText("5");
    Graba(v);
    EXPECT_EQ(Lista("   2", 1002, "Precio1"), "135.0000");
    EXPECT_EQ(Lista("   2", 1002, "Utilidad"), "35.0000");
    EXPECT_EQ(Lista("   2", 1002, "Costo"), "100.0000");

    // Without a sale class the markup would land on the cost: refused.
    ventana.reset();
    ReiniciaPrograma();
    SinAjuste("ClasePrecioVenta");
    host.AnswerWhen(vastrelo::kDestinoNoOfrecido, forms::vbOK);
    Ventana& w = Abre("2|V");
    w.OptTipoAplic(2).Click();
    EXPECT_TRUE(w.OptDestino(0).Value());
    w.TxtFields.SetText("5");
    Graba(w);
    EXPECT_EQ(Mensajes().back(), vastrelo::kDestinoNoOfrecido);
    EXPECT_EQ(Lista("   2", 1002, "Costo"), "100.0000");
    EXPECT_EQ(Lista("   2", 1002, "Precio1"), "135.0000");
}

TEST_F(ProcesoTest, AFailedStoreAnsweredRetryStoresTheRowWithItsNewPrices) {
    SoloArticulos(1020, 1021);
    Articulo(1020, "Costo = 100, Exento = 1");
    Articulo(1021, "Costo = 200, Exento = 1, Precio1 = 7");
    // The trigger makes the store of 1021 fail inside the database, while 1020 goes through as
    // usual.
    Main().Execute("CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_ARTICULOS WHEN NEW.IdArticulo = '" + Id(1021) +
                   "' BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerRetry);
    // The hook runs when a message shows, before its answer takes effect. Removing the trigger
    // there lets the retry succeed. It is called for the confirmation too, so it has to look at
    // the text.
    host.alMostrar = [&](const std::string& prompt) {
        if (prompt.find("Ha ocurrido") != std::string::npos) {
            EXPECT_NE(prompt.find("ProcesoPirncipal"), std::string::npos);
            Main().Execute("DROP TRIGGER rechaza");
        }
    };
    Ventana& v = Abre();
    v.TxtFields.SetText("10");
    v.OptDestino(1).SetValue(true);
    Graba(v);
    EXPECT_EQ(Maestro(1021, "Precio1"), "220.0000");
    // One entry for each article: the failed attempt on 1021 must not leave one of its own.
    EXPECT_EQ(v.replicaciones.size(), 2u);
}

// While the error dialog shows, another workstation may suspend the article
// or change the values its price comes from: a retried row is tested and
// read again, never stored from what was computed before the dialog.
TEST_F(ProcesoTest, ARetriedRowIsTestedAndReadAgain) {
    SoloArticulos(1020, 1022);
    Articulo(1020, "Costo = 100, Exento = 1, Precio1 = 7");
    Articulo(1021, "Costo = 200, Exento = 1, Precio1 = 7");
    Articulo(1022, "Costo = 300, Exento = 1, Precio1 = 7");
    // The trigger lets a row through once Suspendido is no longer 0. Without that exception it
    // would also reject the test's own update that suspends 1021 during the first dialog.
    Main().Execute("CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_ARTICULOS WHEN NEW.IdArticulo IN ('" + Id(1021) +
                   "', '" + Id(1022) + "') AND NEW.Suspendido = 0 BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerRetry);
    int dialogos = 0;
    host.alMostrar = [&](const std::string& prompt) {
        if (prompt.find("Ha ocurrido") == std::string::npos) return;
        if (++dialogos == 1) {
            Articulo(1021, "Suspendido = 1");
        } else {
            // The trigger must go first, or it would reject the cost change on 1022, which is
            // still active. The retry then takes the new cost: 500 + 10% = 550, not the 330
            // computed before the dialog.
            Main().Execute("DROP TRIGGER rechaza");
            Articulo(1022, "Costo = 500");
        }
    };
    Ventana& v = Abre();
    v.TxtFields.SetText("10");
    v.OptDestino(1).SetValue(true);
    Graba(v);
    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(Maestro(1020, "Precio1"), "110.0000");
    EXPECT_EQ(Maestro(1021, "Precio1"), "7.0000");
    EXPECT_EQ(Maestro(1022, "Precio1"), "550.0000");
    // The retry of 1021 finds it suspended and passes over it, so only 1020 and 1022 are handed
    // on.
    ASSERT_EQ(v.replicaciones.size(), 2u);
    for (const auto& r : v.replicaciones) EXPECT_EQ(r.condicion.find(Id(1021)), std::string::npos);
}

TEST_F(ProcesoTest, ARetriedListRowIsReadAgain) {
    SoloArticulos(1001, 1004);
    for (int a : {1002, 1004}) FilaLista("   2", a, "Costo = 100, Precio1 = 120, ConIva = 0");
    Main().Execute("CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IdArticulo = '" + Id(1004) +
                   "' BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerRetry);
    host.AnswerWhen(vastrelo::kVerConsulta, forms::vbNo);
    host.AnswerWhen("Se actualizaron correctamente 2 registros.", forms::vbOK);
    host.alMostrar = [&](const std::string& prompt) {
        if (prompt.find("Ha ocurrido") == std::string::npos) return;
        // Dropping the trigger comes first here as well, since the price change below updates the
        // very row it guards. The retried row then goes from 500 to 550 instead of from 120 to
        // 132.
        Main().Execute("DROP TRIGGER rechaza");
        FilaLista("   2", 1004, "Precio1 = 500");
    };
    Ventana& v = Abre("2|V");
    v.TxtFields.SetText("10");
    v.OptOrigen(1).SetValue(true);
    Graba(v);
    EXPECT_EQ(Mensajes().back(), "Se actualizaron correctamente 2 registros.");
    EXPECT_EQ(Lista("   2", 1002, "Precio1"), "132.0000");
    EXPECT_EQ(Lista("   2", 1004, "Precio1"), "550.0000");
}

// Every row is varied from what it holds when it is stored, not from what the
// run read when it began: a later row that another workstation changes while
// an earlier row's error dialog shows is computed from its new values, in the
// main database and at the points of sale.
TEST_F(ProcesoTest, ALaterRowIsVariedFromWhatItHoldsWhenStored) {
    SoloArticulos(1020, 1022);
    Articulo(1020, "Costo = 100, Exento = 1");
    Articulo(1021, "Costo = 200, Exento = 1");
    Articulo(1022, "Costo = 300, Exento = 1");
    // The failing row stands between the other two: its dialog opens after 1020 is stored and
    // before 1022 is reached, which is the moment the test needs to change 1022.
    Main().Execute("CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_ARTICULOS WHEN NEW.IdArticulo = '" + Id(1021) +
                   "' BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerIgnore);
    host.alMostrar = [&](const std::string& prompt) {
        if (prompt.find("Ha ocurrido") != std::string::npos) Articulo(1022, "Costo = 1000");
    };
    Ventana& v = Abre();
    v.TxtFields.SetText("10");
    Graba(v);  // onto the cost
    EXPECT_EQ(Maestro(1020, "Costo"), "110.0000");
    EXPECT_EQ(Maestro(1021, "Costo"), "200.0000");
    // 1000 + 10%, from the cost written during the dialog; the cost of 300 that stood when the run
    // began would give 330.
    EXPECT_EQ(Maestro(1022, "Costo"), "1100.0000");
    testing_support::SqliteFile pos(dir / "POS1.db");
    EXPECT_EQ(pos.Scalar("SELECT printf('%.2f', Costo) FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(1022) + "'"),
              "1100.00");
}

TEST_F(ProcesoTest, ALaterListRowIsVariedFromWhatItHoldsWhenStored) {
    SoloArticulos(1001, 1006);
    for (int a : {1002, 1004, 1006}) FilaLista("   2", a, "Costo = 100, Precio1 = 120, ConIva = 0");
    // The first row of the list fails this time, so both remaining rows are still to come when
    // 1006 changes. 1004 keeps its 120 and must give 132, and 1006 must give 550.
    Main().Execute("CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IdArticulo = '" + Id(1002) +
                   "' BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerIgnore);
    host.AnswerWhen(vastrelo::kVerConsulta, forms::vbNo);
    host.AnswerWhen("Se actualizaron correctamente 2 registros.", forms::vbOK);
    host.alMostrar = [&](const std::string& prompt) {
        if (prompt.find("Ha ocurrido") != std::string::npos) FilaLista("   2", 1006, "Precio1 = 500");
    };
    Ventana& v = Abre("2|V");
    v.TxtFields.SetText("10");
    v.OptOrigen(1).SetValue(true);
    Graba(v);
    EXPECT_EQ(Mensajes().back(), "Se actualizaron correctamente 2 registros.");
    EXPECT_EQ(Lista("   2", 1002, "Precio1"), "120.0000");
    EXPECT_EQ(Lista("   2", 1004, "Precio1"), "132.0000");
    EXPECT_EQ(Lista("   2", 1006, "Precio1"), "550.0000");
}

// Another workstation moves a later row out of the operator's filter after
// the run read its keys: that row keeps its prices here and at every target,
// the rows still in the filter are varied.
TEST_F(ProcesoTest, ARowMovedOutOfTheFilterDuringTheRunIsNotVaried) {
    SoloArticulos(1020, 1022);
    EnCadaBaseEjecuta("UPDATE V_MA_ARTICULOS SET IdFamilia = '0101', Costo = 100, Precio1 = 100, TasaIVA = 21, "
                      "Exento = 0");
    // Created after the common starting values are written, because it would have rejected that
    // update in the main database.
    Main().Execute("CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_ARTICULOS WHEN NEW.IdArticulo = '" + Id(1020) +
                   "' BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    FiltraFamilias("0101");
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerIgnore);
    host.alMostrar = [&](const std::string& prompt) {
        if (prompt.find("Ha ocurrido") != std::string::npos) Articulo(1021, "IdFamilia = '04'");
    };
    Ventana& v = Abre();
    v.TxtFields.SetText("10");
    v.OptDestino(1).SetValue(true);
    v.OptTipo(2).Click();
    Graba(v);
    auto precio1 = [&](int a) {
        return EnCadaBase("SELECT printf('%.2f', Precio1) FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(a) + "'");
    };
    EXPECT_EQ(precio1(1021), "100.00|100.00|100.00|100.00|");
    // 100 + 10% with 21% VAT is 133.10, and it reaches all three targets, so the unchanged 100.00
    // of 1021 above is not due to replication being off.
    EXPECT_EQ(precio1(1022), "133.10|133.10|133.10|133.10|");
    ASSERT_EQ(v.replicaciones.size(), 1u);
    EXPECT_EQ(v.replicaciones[0].condicion, " where idarticulo = '" + Id(1022) + "'");
    // No replication note may be left waiting, neither for the row that failed nor for the one
    // that left the filter.
    EXPECT_EQ(Scalar("SELECT count(*) FROM AUX_REPLICA"), "0");
}

TEST_F(ProcesoTest, AListRowMovedOutOfTheFilterDuringTheRunIsNotVaried) {
    SoloArticulos(1001, 1006);
    EnCadaBaseEjecuta("UPDATE V_MA_PRECIOS SET Costo = 100, Precio1 = 120, ConIva = 0 WHERE IdLista = '   2'");
    Main().Execute("UPDATE V_MA_ARTICULOS SET IdFamilia = '0101'");
    // The group server takes the list rows; the points of sale do not.
    Main().Execute("UPDATE TA_CONFIGURACION SET ValorAux = '|V_MA_ARTICULOS|VT_MA_PRECIOS_ARTICULOS|' "
                   "WHERE Clave = 'GRP_Tablas'");
    Main().Execute("CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IdArticulo = '" + Id(1002) +
                   "' BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    FiltraFamilias("0101");
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerIgnore);
    host.AnswerWhen(vastrelo::kVerConsulta, forms::vbNo);
    host.AnswerWhen("Se actualizaron correctamente 1 registros.", forms::vbOK);
    host.alMostrar = [&](const std::string& prompt) {
        // The list row itself is not touched: it is the article's family in the master that
        // changes. The run therefore has to test the filter again through the article before it
        // stores a list row.
        if (prompt.find("Ha ocurrido") != std::string::npos) Articulo(1004, "IdFamilia = '04'");
    };
    Ventana& v = Abre("2|V");
    v.TxtFields.SetText("10");
    v.OptOrigen(1).SetValue(true);
    v.OptTipo(2).Click();
    Graba(v);
    EXPECT_EQ(Mensajes().back(), "Se actualizaron correctamente 1 registros.");
    auto precio1 = [&](int a) {
        return EnCadaBase("SELECT printf('%.2f', Precio1) FROM V_MA_PRECIOS WHERE IdLista = '   2' AND "
                          "TipoLista = 'V' AND IdArticulo = '" + Id(a) + "'");
    };
    EXPECT_EQ(precio1(1004), "120.00|120.00|120.00|120.00|");
    // 120 + 10% = 132 in the main database and at the group server, while the points of sale keep
    // 120 because list rows are not sent to them.
    EXPECT_EQ(precio1(1006), "132.00|120.00|120.00|132.00|");
    ASSERT_EQ(v.replicaciones.size(), 1u);
    EXPECT_NE(v.replicaciones[0].condicion.find(Id(1006)), std::string::npos);
}

// A row whose transaction fails after the previous row's delivered note was
// removed in it: the note is removed all the same, never served again.
TEST_F(ProcesoTest, ADeliveredNoteIsRemovedThoughTheNextRowFails) {
    SoloArticulos(1020, 1022);
    // The failure is placed in the insert of the note for 1021, not in the update of the article,
    // so that it strikes inside the row's transaction after work has already been done there.
    Main().Execute("CREATE TRIGGER rechaza BEFORE INSERT ON AUX_REPLICA WHEN NEW.Clave1 = '" + Id(1021) +
                   "' BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerIgnore);
    Ventana& v = Abre();
    v.TxtFields.SetText("10");
    v.OptDestino(1).SetValue(true);
    Graba(v);
    EXPECT_EQ(v.replicaciones.size(), 2u);
    EXPECT_EQ(Scalar("SELECT count(*) FROM AUX_REPLICA"), "0");
}

TEST_F(ProcesoTest, AFailedStoreAnsweredIgnoreDropsTheRowEverywhere) {
    SoloArticulos(1001, 1006);
    for (int a : {1002, 1004, 1006}) FilaLista("   2", a, "Costo = 100, Precio1 = 120, ConIva = 0");
    Main().Execute("CREATE TRIGGER rechaza BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IdArticulo = '" + Id(1004) +
                   "' BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerWhen("Ha ocurrido el Siguiente Error", vb::kAnswerIgnore);
    host.AnswerWhen(vastrelo::kVerConsulta, forms::vbNo);
    host.AnswerWhen("Se actualizaron correctamente 2 registros.", forms::vbOK);
    Ventana& v = Abre("2|V");
    v.TxtFields.SetText("10");
    v.OptOrigen(1).SetValue(true);
    Graba(v);
    EXPECT_EQ(Mensajes().back(), "Se actualizaron correctamente 2 registros.");
    EXPECT_EQ(Lista("   2", 1004, "Precio1"), "120.0000");
    EXPECT_EQ(Lista("   2", 1006, "Precio1"), "132.0000");
    ASSERT_EQ(v.replicaciones.size(), 2u);
    // The ignored row must be missing from the count, the stored prices and the replication alike,
    // while the row after it is still processed.
    for (const auto& r : v.replicaciones) EXPECT_EQ(r.condicion.find(Id(1004)), std::string::npos);
}

TEST_F(ProcesoTest, RetailCostCorrectionAndIngredientHandOver) {
    SoloArticulos(1001, 1011, {1015, 9001, 9003, 9004});
    Ajuste("RETAIL", "SI");
    Ajuste("RespetarMKUP", "SI");
    Ajuste("ClasePrecioListaProv", "1");
    // 1004 is an ingredient of 9001.
    Articulo(1004, "Costo = 100, Precio1 = 0, Dto1 = 10, Dto2 = 5, Impuestos = 0, PorcSeguro = 0, Precio2 = 0, "
                   "Precio3 = 0, Rec1 = 0, Dto4 = 0, Dto7 = NULL");
    // Leaves 1004 as the only article the run can vary. 9001 is suspended too, yet its cost must
    // change below, because it follows from its ingredient and not from being varied itself.
    Main().Execute("UPDATE V_MA_ARTICULOS SET Suspendido = 1 WHERE IdArticulo <> '" + Id(1004) + "'");
    FilaLista("   1", 1004, "Utilidad = 30, ConIva = 0");
    // Read before the run, since the test checks only that the composed article's cost moved, not
    // the figure it moved to.
    const std::string costo9001 = Maestro(9001, "Costo");
    host.AnswerWhen(T3("10"), forms::vbYes);
    Ventana& v = Abre();
    v.TxtFields.SetText("10");
    Graba(v);
    // Precio1 110 (no VAT in retail), then the cost from it: 110 - 10% - 5% = 94.05.
    EXPECT_EQ(Maestro(1004, "Precio1"), "110.0000");
    EXPECT_EQ(Maestro(1004, "Costo"), "94.0500");
    EXPECT_NE(Texto(1004, "FhUltimoCosto"), "2024-06-01 10:00:00");
    EXPECT_EQ(Lista("   1", 1004, "Costo"), "94.0500");
    // The list row keeps its markup of 30% over the corrected cost: 94.05 x 1.30 = 122.265.
    EXPECT_EQ(Lista("   1", 1004, "Precio4"), "122.2650");
    EXPECT_EQ(v.insumos, std::vector<std::string>{Id(1004)});
    EXPECT_NE(Maestro(9001, "Costo"), costo9001);
    EXPECT_EQ(avisos, std::vector<std::string>{"FINALIZADO"});
}

TEST_F(ProcesoTest, AFailingCostCorrectionLeavesTheRowAsItWas) {
    SoloArticulos(1001, 1001);
    Ajuste("RETAIL", "SI");
    // The setting should hold a class number; the letter makes the correction fail with error 13,
    // the type mismatch of Visual Basic, once the run is under way.
    Ajuste("ClasePrecioListaProv", "X");
    Articulo(1001, "Costo = 100, Precio1 = 7");
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerWhen("Ha ocurrido el Siguiente Error (13)", vb::kAnswerIgnore);
    host.AnswerWhen(vastrelo::kSinArticulos, forms::vbOK);
    Ventana& v = Abre();
    v.TxtFields.SetText("10");
    Graba(v);
    EXPECT_EQ(Maestro(1001, "Precio1"), "7.0000");
    EXPECT_EQ(Maestro(1001, "Costo"), "100.0000");
    EXPECT_TRUE(v.replicaciones.empty());
    // The only row was dropped, so the run ends with the same message as when no article is found,
    // and nothing was stored or handed on.
    EXPECT_EQ(Mensajes().back(), vastrelo::kSinArticulos);
}

TEST_F(ProcesoTest, NoArticleFoundStillEndsWithTheNotice) {
    SoloArticulos(1023, 1023);  // suspended
    // The confirmation comes before the search for articles, so the operator is still asked
    // although the only one is suspended.
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerWhen(vastrelo::kSinArticulos, forms::vbOK, "Aviso al operador");
    Ventana& v = Abre();
    v.TxtFields.SetText("10");
    Graba(v);
    EXPECT_EQ(Mensajes().back(), vastrelo::kSinArticulos);
    EXPECT_EQ(avisos, std::vector<std::string>{"FINALIZADO"});
}

TEST_F(ProcesoTest, FilterTextsAndTheConfirmationBuiltWhenTheRunStarts) {
    SoloArticulos(1001, 1024);
    host.OnModal("FrmFiltrosCarga", [](forms::Form& f) {
        auto& d = dynamic_cast<FrmFiltrosCarga&>(f);
        d.Campo("Familias").SetText("0101,0102");
        d.CmdAceptar_Click();
    });
    Ventana& v = Abre();
    // The percentage has to be in the field before the filter is chosen, because the confirmation
    // text is first built, figure included, when the dialog is accepted.
    v.TxtFields.SetText("10");
    v.OptTipo(2).Click();
    const std::string porcentaje =
        "Esta por aplicar una variación del 10% a todos los artículos con la siguiente condición:\r\n"
        "Familias: 0101,0102\r\nMarcas: \r\nProveedores: \r\nRubros: \r\nArtículos: \r\n¿Confirma?";
    EXPECT_EQ(v.mMensajeConfirmacion, porcentaje);
    EXPECT_EQ(v.txtMensaje.Text(), porcentaje);
    EXPECT_EQ(avisos, std::vector<std::string>{vastrelo::kPulseGrabar});
    EXPECT_NE(v.mFiltro.find(" where "), std::string::npos);

    // Mode and value changed afterwards: the question follows them.
    const std::string markup =
        "Esta por aplicar una variación de 5 puntos a todos los artículos con la siguiente condición:\r\n"
        "Familias: 0101,0102\r\nMarcas: \r\nProveedores: \r\nRubros: \r\n¿Confirma?";
    host.AnswerWhen(markup, forms::vbNo, "Atención");
    // Only the value of the option is set, and the dialog is not opened again: the question must
    // be rebuilt from the current mode and figure when GRABAR is pressed, with the filter kept.
    v.OptTipoAplic(2).SetValue(true);
    v.TxtFields.SetText("5");
    Graba(v);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{markup});

    // "General" clears the filter.
    v.OptTipo(0).Click();
    EXPECT_EQ(v.mFiltro, "");
    EXPECT_EQ(v.txtMensaje.Text(), "Todos los articulos");
}

TEST_F(ProcesoTest, ACancelledFilterCoversEveryArticle) {
    host.OnModal("FrmFiltrosCarga", [](forms::Form& f) { dynamic_cast<FrmFiltrosCarga&>(f).cmdCancelar.Click(); });
    Ventana& v = Abre();
    v.CmdFiltros.Click();
    EXPECT_TRUE(v.OptTipo(2).Value());
    EXPECT_EQ(v.mFiltro, "");
    EXPECT_EQ(v.txtMensaje.Text(), "");
    EXPECT_EQ(avisos, std::vector<std::string>{vastrelo::kPulseGrabar});
    // The button also selects the filter option, and choosing that option opens the dialog by
    // itself elsewhere. The count makes sure that one click does not show it twice.
    EXPECT_EQ(host.ModalShows().size(), 2u);  // the dialog once, then the notice

    // With no condition the run asks for all articles, in the words of its mode.
    const std::string t4 = "Esta por aplicar una variacion de 5 puntos a todos los articulos \r\n-Confirma ?";
    host.AnswerWhen(t4, forms::vbNo, "Atención!");
    v.OptTipoAplic(2).SetValue(true);
    // Points need a sale price as destination; onto the cost the run would be refused before it
    // asked anything.
    v.OptDestino(1).SetValue(true);
    v.TxtFields.SetText("5");
    Graba(v);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{t4});
}

TEST_F(ProcesoTest, WhileARunIsOnCommandsAndClosingAreRefused) {
    SoloArticulos(1001, 1002);
    host.AnswerWhen(T3("10"), forms::vbYes);
    host.AnswerWhen(vastrelo::kVerConsulta, forms::vbYes);
    host.OnModal("FrmVisorConsultas", [](forms::Form& f) { f.Hide(); });
    Ventana& v = Abre("2|V");
    v.TxtFields.SetText("10");
    // Starts at zero so that the comparison at the end fails if the hook is never called, since
    // the confirmation alone already counts as one message.
    int preguntas = 0;
    // The hook runs in the middle of the run and tries to enter the window again in four ways:
    // GRABAR, the close box, CERRAR and the apply button. The messages are counted before those
    // attempts, so any question they raised would show in the final comparison.
    v.durante = [&] {
        EXPECT_TRUE(v.EnProceso());
        preguntas = static_cast<int>(Mensajes().size());
        Graba(v);                 // a second run would ask again
        EXPECT_FALSE(v.Close());  // the close box
        std::string cerrar = "CERRAR";
        v.Kelvast1_BotonPulsado(cerrar);
        v.cmdAplicar_Click();
    };
    Graba(v);
    EXPECT_EQ(static_cast<int>(Mensajes().size()), preguntas);
    // The refused attempts must not be carried out later either: the window is still loaded once
    // the run has ended, and it is free for the next one.
    EXPECT_TRUE(v.IsLoaded());
    EXPECT_FALSE(v.EnProceso());
}

}  // namespace
}  // namespace vastrelo_test
