// The price of an article: master and list, VAT, currency, offers, quantity
// tiers, the supplier chain and the answers to a failing step.

#include "ado/Recordset.h"
#include "forms/Form.h"
#include "pricing/clsTotales.h"
#include "startup/Configuration.h"
#include "suite/App.h"

#include "PricingFixture.h"

namespace pricing_test {
namespace {

// Checks how clsTotales::ImporteLista prices one article, from the master or from a price list.
// The base fixture seeds five articles, a sale list, a purchase list and one quotation, and the
// tests then switch settings and globals to bring in VAT, currency, offers, quantity tiers and
// supplier discounts. A request carries its inputs in OpcionesImporteLista, and the same object
// brings results back, as does the price class passed by reference. Where a document line is
// involved, a one-line grid supplies the line's discounts and receives labels, tiers and
// discounts. Derived fixtures add an offer window or the purchase request.
std::string Id(const std::string& codigo) { return std::string(25 - codigo.size(), ' ') + codigo; }

// A line grid of a document window: row 1 is the line priced.
class Lineas : public forms::Form {
public:
    // Row 1 is made current because it is the row Celda reads back. The 120 columns leave room for
    // the highest cells used here, 104 and 105.
    Lineas() : forms::Form("Lineas") {
        Grid.SetCols(120);
        Grid.SetRows(2);
        Grid.SetRow(1);
    }
    forms::FlexGrid& Grid = New<forms::FlexGrid>("Grid");
    std::string Celda(int col) const { return Grid.TextMatrix(1, col); }
};

class ImporteListaTest : public PricingFixture {
protected:
    // The prices are chosen so that the source shows in the result. Article 1 costs 80 and sells
    // at 100 in the master but at 121, VAT included, in list 1; its class 5 price of 90 and its
    // internal taxes of 5 serve the offer and final-price tests.
    ImporteListaTest() {
        Setting("PIVA", "21");
        Setting("CONDIVAEMPRESA", "1");
        // 1: a plain article; 2: in currency 2; 3: exempt; 4: only in the master; 5: currency "0".
        Sql("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Moneda, Costo, Precio1, Precio2, Precio3, Precio5, "
            "Impuestos, Exento, Dto4, Dto7, Rec1) VALUES "
            "('" + Id("1") + "', 'Uno', '   1', 80, 100, 121, 95, 90, 5, 0, 0, 0, 0), "
            "('" + Id("2") + "', 'Dos', '   2', 10, 20, 0, 0, 0, 0, 0, 0, 0, 0), "
            "('" + Id("3") + "', 'Tres', '   1', 40, 50, 0, 0, 45, 0, 1, 0, 0, 0), "
            "('" + Id("4") + "', 'Cuatro', '   2', 30, 33.3333, 0, 0, 0, 0, 0, 0, 0, 0), "
            "('" + Id("5") + "', 'Cinco', '   0', 10, 20, 0, 0, 0, 0, 0, 0, 0, 0)");
        Sql("INSERT INTO V_MA_PRECIOSCAB (IdLista, TipoLista, Nombre) VALUES ('   1', 'V', 'Venta'), "
            "('   7', 'C', 'Compra')");
        // In list 1, Precio9 (102) belongs to the tier of 6 in CantidadOf2 and Precio10 (180) to
        // the tier of 12 in CantidadOf3. Article 3 has no supplier code there, and list 7 holds
        // article 1 alone, without VAT.
        Sql("INSERT INTO V_MA_PRECIOS (IdLista, TipoLista, IdArticulo, IdArticuloProveedor, IdMoneda, Costo, Precio1, "
            "Precio3, Precio9, Precio10, CantidadOf2, CantidadOf3, ConIva) VALUES "
            "('   1', 'V', '" + Id("1") + "', 'P-1', '   1', 80, 121, 110, 102, 180, 6, 12, 1), "
            "('   1', 'V', '" + Id("3") + "', NULL, '   1', 40, 60, 0, 0, 0, 0, 0, 1), "
            "('   7', 'C', '" + Id("1") + "', 'P-7', '   1', 100, 100, 0, 0, 0, 0, 0, 0)");
        // The single quotation starts on 1 December, so a document dated earlier finds none.
        Sql("INSERT INTO TA_COTIZACION (Id, Fecha_Hora, Moneda1, Moneda2) VALUES (1, '2025-12-01 00:00:00', 1, 350)");
    }
    // The multiple-currency switch is a global, so it is turned off here even when a test ends
    // early at a failed assertion.
    ~ImporteListaTest() override { gUsaMultiplesMonedas = false; }

    // The class and the options are references: the caller can check which class was finally
    // applied and what was written back to the options.
    vb::Currency Precio(clsTotales& t, const std::string& lista, int16_t& clase, const std::string& codigo,
                        OpcionesImporteLista& o) {
        // Id right-aligns the code in 25 characters, the form in which the articles are stored. A
        // code must not be longer than that, since the padding length is an unsigned subtraction.
        return t.ImporteLista(lista, clase, Id(codigo), o);
    }
    // For tests that need the price alone. The date is fixed after the quotation of 1 December, so
    // the request does not fall back on the server date.
    vb::Currency Precio(const std::string& lista, int16_t clase, const std::string& codigo) {
        clsTotales t;
        OpcionesImporteLista o;
        o.FechaCPte = "12/05/2025";
        return t.ImporteLista(lista, clase, Id(codigo), o);
    }
};

// Class 0 is the cost and classes 1 to 8 are the sale prices. Class 8 was never filled for article
// 1 and reads as 0, without a message.
TEST_F(ImporteListaTest, MasterPrices) {
    const struct { int16_t clase; const char* codigo; const char* precio; } casos[] = {
        {0, "1", "80"}, {1, "1", "100"}, {2, "1", "121"}, {8, "1", "0"}, {1, "3", "50"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.clase) + " " + c.codigo);
        EXPECT_EQ(Precio("", c.clase, c.codigo), Cur(c.precio));
    }
    EXPECT_TRUE(host.Messages().empty());
}

// The class is checked against 0 to 8 and the article against the master, and both refusals return
// 0. The options and the grid are shared by all the calls, so the marker in cell 90 shows that a
// blank code returns before touching the line.
TEST_F(ImporteListaTest, RefusedRequestsGiveZeroWithTheirMessage) {
    host.AnswerWhen("La Clase de Precio informada no es válida!!! (Debe ser de 1 a 8) y 0 para el costo",
                    forms::vbOK, "Error de Carga!!!");
    host.AnswerWhen("El Artículo informado no existe!!!", forms::vbOK, "Error de Carga!!!");
    clsTotales t;
    Lineas lineas;
    lineas.Grid.SetTextMatrix(1, 90, "x");
    OpcionesImporteLista o;
    o.MsFlexGrid = &lineas.Grid;
    int16_t clase = 1;
    // A blank code: nothing happens at all.
    EXPECT_EQ(t.ImporteLista("", clase, "   ", o), vb::Currency());
    EXPECT_EQ(lineas.Celda(90), "x");
    EXPECT_TRUE(host.Messages().empty());
    for (int16_t mala : {int16_t(9), int16_t(-1)}) {
        clase = mala;
        EXPECT_EQ(Precio(t, "", clase, "1", o), vb::Currency());
    }
    // The loop left -1 in the variable, which would be refused before the article is looked up.
    clase = 1;
    EXPECT_EQ(Precio(t, "", clase, "99", o), vb::Currency());
    // A list id of blanks is looked up as given and then counts as no list.
    EXPECT_EQ(Precio(t, "    ", clase, "99", o), vb::Currency());
    // Two refused classes and two missing articles make four messages; the blank code added none.
    EXPECT_EQ(host.Prompts().size(), 4u);
    EXPECT_EQ(host.Prompts()[3], "El Artículo informado no existe!!!");
}

// The date is filled in through the options. Only its being a valid date is checked, since its
// value depends on the server clock.
TEST_F(ImporteListaTest, EmptyDocumentDateBecomesTheServerDate) {
    clsTotales t;
    OpcionesImporteLista o;
    int16_t clase = 1;
    EXPECT_EQ(Precio(t, "", clase, "1", o), Cur("100"));
    ASSERT_FALSE(o.FechaCPte.empty());
    EXPECT_TRUE(vb::IsDate(vb::Variant(o.FechaCPte))) << o.FechaCPte;
}

// A VAT-inclusive master price of 100 at 21% is returned net as 82.6446, with the original 100 in
// PrecioConIVA.
TEST_F(ImporteListaTest, MasterVatInclusivePrices) {
    Setting("MaestroArticuloConIVA", "SI");
    const struct { int16_t clase; const char* codigo; double tasa; const char* precio; bool tieneIva; const char* conIva; } casos[] = {
        {1, "1", 21, "82.6446", true, "100"},
        {1, "1", 0, "100", true, "100"},      // no rate given: nothing to take out
        {0, "1", 21, "80", false, "7"},       // the cost is never VAT-inclusive: the caller's values stay
        {1, "3", 21, "50", false, "0"},       // exempt
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.clase) + " " + c.codigo + " " + std::to_string(c.tasa));
        clsTotales t;
        OpcionesImporteLista o;
        o.TasaIVA = c.tasa;
        // A starting value of 7 tells an untouched field from a cleared one: a cost request leaves
        // the 7, an exempt article sets it to 0.
        o.PrecioConIVA = Cur("7");
        int16_t clase = c.clase;
        EXPECT_EQ(Precio(t, "", clase, c.codigo, o), Cur(c.precio));
        EXPECT_EQ(o.TieneIVA, c.tieneIva);
        EXPECT_EQ(o.PrecioConIVA, Cur(c.conIva));
    }
    // The returns to a supplier take the master prices as they stand.
    clsTotales t;
    // With this flag the MaestroArticuloConIVA setting has no effect: 100 is returned whole and is
    // not marked as VAT-inclusive.
    t.gDevolucionProveedor = true;
    OpcionesImporteLista o;
    o.TasaIVA = 21;
    int16_t clase = 1;
    EXPECT_EQ(Precio(t, "", clase, "1", o), Cur("100"));
    EXPECT_FALSE(o.TieneIVA);
}

// Both classes come to 100 by different routes: class 1 is stored as 100, class 2 is 121 / 1.21.
// The flag and PrecioConIVA are what tell them apart.
TEST_F(ImporteListaTest, ClassTwoVatInclusiveOnItsOwn) {
    Setting("Clase2ConIVA", "SI");
    clsTotales t;
    for (int16_t c : {int16_t(1), int16_t(2)}) {
        OpcionesImporteLista o;
        o.TasaIVA = 21;
        int16_t clase = c;
        EXPECT_EQ(Precio(t, "", clase, "1", o), c == 2 ? Cur("100") : Cur("100"));
        EXPECT_EQ(o.TieneIVA, c == 2);
        EXPECT_EQ(o.PrecioConIVA, c == 2 ? Cur("121") : vb::Currency());
    }
}

// An offer replaces the price, changes the class to 5 and labels cell 90. It needs a sale class,
// an offer price other than 0 and a program name other than ARTICULOS or FichaTecnica.
TEST_F(ImporteListaTest, MasterOfferClassAnswersSalePricesOnly) {
    Setting("ClasePrecioOferta", "5");
    const struct { const char* exe; int16_t clase; const char* codigo; const char* precio; int16_t clasePrecio; const char* etiqueta; } casos[] = {
        {"VARIACIONES", 1, "1", "90", 5, "Precio Oferta"},
        {"VARIACIONES", 3, "1", "90", 5, "Precio Oferta"},
        {"VARIACIONES", 0, "1", "80", 0, ""},          // a cost request is never answered with the offer
        {"VARIACIONES", 1, "2", "20", 1, ""},          // no offer price: no offer
        {"ARTICULOS", 1, "1", "100", 1, ""},
        {"FichaTecnica", 1, "1", "100", 1, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.exe) + " " + std::to_string(c.clase) + " " + c.codigo);
        suite::App::SetEXEName(c.exe);
        clsTotales t;
        Lineas lineas;
        // The old label must go when no offer applies, so a cell that still reads "previa" would
        // fail the test.
        lineas.Grid.SetTextMatrix(1, 90, "previa");
        OpcionesImporteLista o;
        o.MsFlexGrid = &lineas.Grid;
        int16_t clase = c.clase;
        EXPECT_EQ(Precio(t, "", clase, c.codigo, o), Cur(c.precio));
        EXPECT_EQ(clase, c.clasePrecio);
        EXPECT_EQ(lineas.Celda(90), c.etiqueta);
    }
}

// The recordset holds article 3 while the code asks for article 1. The result of 50 is article 3's
// price, so the row passed in wins over the code; a lookup would have given 100.
TEST_F(ImporteListaTest, MasterRowGivenByTheCallerIsPricedWithoutALookup) {
    clsTotales t;
    ado::Recordset rs;
    std::string sql = "SELECT * FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id("3") + "'";
    gDB().AbrirRecordset(sql, rs);
    OpcionesImporteLista o;
    o.RsArt23 = &rs;
    int16_t clase = 1;
    EXPECT_EQ(t.ImporteLista("", clase, Id("1"), o), Cur("50"));
}

// Conversion needs three things at once: the global switch, an article in a foreign currency and a
// document in the local one. When no quotation is in force yet, the price stays at 20 and no
// message is shown, since the host would fail on one.
TEST_F(ImporteListaTest, ForeignCurrencyConvertsOnlyToTheLocalCurrency) {
    gUsaMultiplesMonedas = true;
    const struct { const char* codigo; const char* monedaCpte; const char* fecha; const char* precio; } casos[] = {
        {"2", "1", "12/05/2025", "7000"},   // 20 x 350
        {"2", "   1", "12/05/2025", "7000"},
        {"2", "2", "12/05/2025", "20"},     // a foreign document: prices as stored
        {"2", "3", "12/05/2025", "20"},
        {"1", "1", "12/05/2025", "100"},
        {"5", "1", "12/05/2025", "20"},     // currency "0" is the local one
        {"2", "1", "11/05/2025", "20"},     // no quotation yet: the neutral rate
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.monedaCpte + " " + c.fecha);
        clsTotales t;
        OpcionesImporteLista o;
        o.MonedaCpte = c.monedaCpte;
        o.FechaCPte = c.fecha;
        int16_t clase = 1;
        EXPECT_EQ(Precio(t, "", clase, c.codigo, o), Cur(c.precio));
    }
    // With the switch off, the article in currency 2 keeps its stored 20 even though a quotation
    // exists for the date.
    gUsaMultiplesMonedas = false;
    EXPECT_EQ(Precio("", 1, "2"), Cur("20"));
}

// PreciosFinales subtracts the article's internal taxes of 5 from the sale price (100 to 95) and
// from the cost (80 to 75).
TEST_F(ImporteListaTest, FinalPricesLoseTheInternalTaxes) {
    Setting("PreciosFinales", "SI");
    EXPECT_EQ(Precio("", 1, "1"), Cur("95"));
    EXPECT_EQ(Precio("", 0, "1"), Cur("75"));
}

// The list id is given as "1" and still finds the list stored as right-aligned '   1'. The list
// price of 121 includes VAT, so at 21% it comes back as 100 with 121 in PrecioConIVA.
TEST_F(ImporteListaTest, ListPrices) {
    const struct { int16_t clase; const char* codigo; double tasa; const char* precio; bool tieneIva; const char* conIva; const char* codPro; } casos[] = {
        {1, "1", 21, "100", true, "121", "P-1"},
        {0, "1", 21, "80", false, "0", "P-1"},     // the cost of a VAT-inclusive list stays as stored
        {1, "3", 21, "60", false, "0", ""},        // exempt article
        {1, "1", 0, "121", true, "121", "P-1"},    // no rate: nothing taken out
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.clase) + " " + c.codigo);
        clsTotales t;
        OpcionesImporteLista o;
        o.TasaIVA = c.tasa;
        o.FechaCPte = "12/05/2025";
        // The supplier code is overwritten even when the list row has none: article 3 returns an
        // empty text, not "previo".
        o.CodArtPro = "previo";
        int16_t clase = c.clase;
        EXPECT_EQ(Precio(t, "1", clase, c.codigo, o), Cur(c.precio));
        EXPECT_EQ(o.TieneIVA, c.tieneIva);
        EXPECT_EQ(o.PrecioConIVA, Cur(c.conIva));
        EXPECT_EQ(o.CodArtPro, c.codPro);
    }
}

// Article 4 exists only in the master, at 33.3333 in currency 2. It is rounded to 33.33 before
// converting, so the result is 33.33 x 350 = 11665.5; converting first would give 11666.655.
TEST_F(ImporteListaTest, ArticleMissingFromTheList) {
    gUsaMultiplesMonedas = true;
    host.AnswerWhen("se tomaran los precios de la lista base", forms::vbOK, "Aviso al operador");
    clsTotales t;
    OpcionesImporteLista o;
    o.FechaCPte = "12/05/2025";
    o.TieneIVA = true;
    o.PrecioConIVA = Cur("5");
    int16_t clase = 1;
    // The master price rounded to the configured decimals, then converted.
    EXPECT_EQ(Precio(t, "1", clase, "4", o), Cur("11665.5"));
    // On the way back to the master price, the VAT fields keep the values the caller put in them.
    EXPECT_TRUE(o.TieneIVA);
    EXPECT_EQ(o.PrecioConIVA, Cur("5"));
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].buttons, forms::vbQuestion);

    // Suppressing the message also suppresses the fallback: the price is 0, not the master's, and
    // the message count stays at one.
    o.SinMensajeError = true;
    EXPECT_EQ(Precio(t, "1", clase, "4", o), vb::Currency());
    EXPECT_EQ(host.Messages().size(), 1u);

    // Article 99 is missing from the master as well, so the request ends with the message for an
    // unknown article and a price of 0.
    host.AnswerWhen("El Artículo informado no existe!!!", forms::vbOK, "Error de Carga!!!");
    o.SinMensajeError = false;
    EXPECT_EQ(Precio(t, "1", clase, "99", o), vb::Currency());
    EXPECT_EQ(host.Messages().back().prompt, "El Artículo informado no existe!!!");
}

// Article 3 has a master cost of 40 but no row in purchase list 7. With CompraSoloLoDeLista on,
// that cost is not used as a fallback: the result is 0 and one message.
TEST_F(ImporteListaTest, PurchasesFromTheListOnly) {
    Setting("CompraSoloLoDeLista", "SI");
    host.AnswerWhen("El Artículo informado no existe en la lista de precios especificada", forms::vbOK,
                    "Aviso al operador");
    clsTotales t;
    OpcionesImporteLista o;
    o.esproveedores = true;
    o.TipoLista = "C";
    o.TasaIVA = 21;
    o.FechaCPte = "12/05/2025";
    int16_t clase = 0;
    EXPECT_EQ(Precio(t, "7", clase, "3", o), vb::Currency());
    EXPECT_EQ(o.PrecioConIVA, vb::Currency());
    EXPECT_EQ(host.Prompts(), std::vector<std::string>{"El Artículo informado no existe en la lista de precios especificada"});
}

class OfertasLista : public ImporteListaTest {
protected:
    // The offer runs from midnight on 1 December to midnight on 10 December, on article 1 of list
    // 1 only.
    OfertasLista() {
        Sql("UPDATE V_MA_PRECIOS SET FhOfertaDesde = '2025-12-01 00:00:00', FhOfertaHasta = '2025-12-10 00:00:00' "
            "WHERE IdLista = '   1' AND IdArticulo = '" + Id("1") + "'");
    }
    struct Resultado {
        vb::Currency precio;
        int16_t clase;
    };
    Resultado Pide(const std::string& fecha, int16_t clase = 1) {
        clsTotales t;
        OpcionesImporteLista o;
        o.FechaCPte = fecha;
        // The class is copied after the call because ImporteLista may have replaced it with the
        // offer class.
        Resultado r{Precio(t, "1", clase, "1", o), 0};
        r.clase = clase;
        return r;
    }
};

// Inside the window the price is Precio3, 110, and the class becomes 3. Both ends are included,
// and text that is not a date simply gets no offer, without a message.
TEST_F(OfertasLista, DatedOfferPricesAtTheOfferClass) {
    Setting("ClasePrecioOferta", "3");
    const struct { const char* fecha; const char* precio; int16_t clase; } casos[] = {
        {"12/05/2025", "110", 3},
        {"12/01/2025", "110", 3},
        {"12/10/2025", "110", 3},
        {"12/10/2025 10:00:00 AM", "121", 1},   // a stored end date ends at its midnight
        {"11/30/2025", "121", 1},
        {"no es fecha", "121", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fecha);
        const Resultado r = Pide(c.fecha);
        EXPECT_EQ(r.precio, Cur(c.precio));
        EXPECT_EQ(r.clase, c.clase);
    }
    // Without an end date the offer stays open, so a document of 2030 still gets class 3.
    Sql("UPDATE V_MA_PRECIOS SET FhOfertaHasta = NULL");
    EXPECT_EQ(Pide("06/01/2030").clase, 3);
}

// The window alone is not enough: without ClasePrecioOferta there is no class to read the offer
// price from, and the list's 121 at class 1 stands.
TEST_F(OfertasLista, DatedOfferNeedsAnOfferClass) {
    const Resultado r = Pide("12/05/2025");
    EXPECT_EQ(r.precio, Cur("121"));
    EXPECT_EQ(r.clase, 1);
}

// Inside the window the marker in cell 104 survives. Outside it, cells 104 and 105 receive the
// tier quantities 6 and 12.
TEST_F(OfertasLista, DatedOfferLeavesTheTierCellsAlone) {
    Setting("ClasePrecioOferta", "3");
    clsTotales t;
    Lineas lineas;
    lineas.Grid.SetTextMatrix(1, 104, "a");
    OpcionesImporteLista o;
    o.FechaCPte = "12/05/2025";
    o.MsFlexGrid = &lineas.Grid;
    int16_t clase = 1;
    Precio(t, "1", clase, "1", o);
    EXPECT_EQ(lineas.Celda(104), "a");
    o.FechaCPte = "12/20/2025";
    // The first call changed the class to 3 with the offer, so it has to be set back before asking
    // for class 1 again.
    clase = 1;
    Precio(t, "1", clase, "1", o);
    EXPECT_EQ(lineas.Celda(104), "6");
    EXPECT_EQ(lineas.Celda(105), "12");
}

// One request for a quantity with its expected outcome. The last field is what cell 14 must hold
// afterwards, given that it starts at "50".
struct Tramo {
    const char* modo;      // setting turned on, or "" for packs
    double cantidad;
    double dtoGlobal;
    const char* precio;
    int16_t clase;
    const char* celda14;
};

// Pack mode needs a whole number of packs: 12 units pay 180 / 12 = 15, 18 units pay 102 / 6 = 17,
// and 7 units fill no pack and pay 121. Unit mode takes the highest tier reached, so 7 units pay
// 102. Discount mode keeps price and class and writes the tier price to cell 14.
TEST_F(ImporteListaTest, QuantityTiers) {
    const Tramo casos[] = {
        // Packs of 6 (102) and 12 (180): a pack price divided by the pack.
        {"", 12, 0, "15", 10, "50"},
        {"", 18, 0, "17", 9, "50"},
        {"", 7, 0, "121", 1, "50"},
        {"", 0, 0, "121", 1, "50"},
        // Unit prices from 6 and 12 units on.
        {"OfertaCantidadPrecioUnitario", 7, 0, "102", 9, "50"},
        {"OfertaCantidadPrecioUnitario", 12, 0, "180", 10, "50"},
        {"OfertaCantidadPrecioUnitario", 5, 0, "121", 1, "50"},
        // Tier prices handed to the line as a discount price.
        {"OfertaPorDescuento", 7, 0, "121", 1, "102"},
        {"OfertaPorDescuento", 12, 0, "121", 1, "180"},
        {"OfertaPorDescuento", 12, 5, "121", 1, "50"},
        {"OfertaPorDescuento", 3, 0, "121", 1, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + std::to_string(c.cantidad) + " dto " + std::to_string(c.dtoGlobal));
        // The cases share one database, so the mode of the previous case is removed first;
        // otherwise two modes would be on together.
        Sql("DELETE FROM TA_CONFIGURACION WHERE Clave LIKE 'Oferta%'");
        if (*c.modo) Setting(c.modo, "SI");
        clsTotales t;
        Lineas lineas;
        // The starting "50" separates three outcomes of discount mode: replaced by a tier price,
        // left alone when there is a global discount, and emptied when the quantity reaches no
        // tier.
        lineas.Grid.SetTextMatrix(1, 14, "50");
        OpcionesImporteLista o;
        o.FechaCPte = "12/05/2025";
        o.MsFlexGrid = &lineas.Grid;
        o.CantidadOferta = c.cantidad;
        o.DtoGlobal = c.dtoGlobal;
        int16_t clase = 1;
        EXPECT_EQ(Precio(t, "1", clase, "1", o), Cur(c.precio));
        EXPECT_EQ(clase, c.clase);
        EXPECT_EQ(lineas.Celda(14), c.celda14);
        EXPECT_EQ(lineas.Celda(104), "6");
    }
}

// A quantity of 5 is above the tier of 0.4, so a plain comparison would apply the tier price of
// 102. All three modes must ignore such a tier and keep 121 at class 1, without an error message.
TEST_F(ImporteListaTest, TierOfNoWholeUnitIsNoTier) {
    Sql("UPDATE V_MA_PRECIOS SET CantidadOf2 = 0.4, CantidadOf3 = 0");
    for (const char* modo : {"", "OfertaCantidadPrecioUnitario", "OfertaPorDescuento"}) {
        SCOPED_TRACE(modo);
        Sql("DELETE FROM TA_CONFIGURACION WHERE Clave LIKE 'Oferta%'");
        if (*modo) Setting(modo, "SI");
        clsTotales t;
        Lineas lineas;
        OpcionesImporteLista o;
        o.FechaCPte = "12/05/2025";
        o.CantidadOferta = 5;
        o.MsFlexGrid = &lineas.Grid;
        int16_t clase = 1;
        EXPECT_EQ(Precio(t, "1", clase, "1", o), Cur("121"));
        EXPECT_EQ(clase, 1);
        EXPECT_EQ(lineas.Celda(14), "");
    }
    EXPECT_TRUE(host.Messages().empty());
}

class CadenaProveedor : public ImporteListaTest {
protected:
    // A purchase of article 1 from list 7 at class 1, stored as 100 without VAT. Grid, rate and
    // surcharge are left for the caller to set beforehand.
    vb::Currency Compra(clsTotales& t, OpcionesImporteLista& o) {
        o.esproveedores = true;
        o.TipoLista = "C";
        o.FechaCPte = "12/05/2025";
        int16_t clase = 1;
        return Precio(t, "7", clase, "1", o);
    }
    // Takes the SET part of an UPDATE. List 7 has a single row, so article 1 is the one changed.
    void Descuentos(const std::string& asignaciones) {
        Sql("UPDATE V_MA_PRECIOS SET " + asignaciones + " WHERE IdLista = '   7'");
    }
};

// The discounts in cells 50 and 52 apply one after the other: 100 x 0.90 x 0.95 = 85.5, not the 85
// that a sum of 15% would give. Precio_Lista keeps the price before discounts, and VAT is added to
// the discounted one: 85.5 x 1.21 = 103.455.
TEST_F(CadenaProveedor, LineDiscountsCompound) {
    clsTotales t;
    Lineas lineas;
    lineas.Grid.SetTextMatrix(1, 50, "10");
    lineas.Grid.SetTextMatrix(1, 52, "5");
    OpcionesImporteLista o;
    o.MsFlexGrid = &lineas.Grid;
    o.TasaIVA = 21;
    EXPECT_EQ(Compra(t, o), Cur("85.5"));
    EXPECT_EQ(o.Precio_Lista, Cur("100"));
    EXPECT_EQ(o.PrecioConIVA, Cur("103.455"));
    EXPECT_EQ(o.CodArtPro, "P-7");
}

// The dates govern Dto4 but not Dto7: with an expired window both at 10 give 90, where applying
// both would give 81. Discounts and surcharges compound, so 10% off and 10% on give 99. A start
// date without an end date gives no discount, unlike the offer window of a sale list.
TEST_F(CadenaProveedor, ArticleDiscountsAndSurcharges) {
    // The window bounds are counted from the current moment and not from the document date that
    // Compra sets, with a full day of margin on the near side.
    const vb::DateTime hoy = vb::DateTime::now();
    const std::string ayer = hoy.addDays(-1).toIso(), antes = hoy.addDays(-30).toIso(),
                      manana = hoy.addDays(1).toIso();
    const struct { std::string asignaciones; bool sinEstandar; const char* precio; } casos[] = {
        {"Dto4 = 10, Rec1 = 10", false, "99"},                                   // no window: the dated ones apply
        {"Dto4 = 10, FhDtoDesde = '" + antes + "', FhDtoHasta = '" + manana + "'", false, "90"},
        {"Dto4 = 10, FhDtoDesde = '" + antes + "', FhDtoHasta = '" + ayer + "'", false, "100"},
        {"Dto4 = 10, FhDtoDesde = '" + manana + "', FhDtoHasta = '" + antes + "'", false, "100"},
        {"Dto4 = 10, FhDtoDesde = '" + antes + "', FhDtoHasta = NULL", false, "100"},
        {"Dto4 = 10, Dto7 = 10, FhDtoDesde = '" + antes + "', FhDtoHasta = '" + ayer + "'", false, "90"},
        {"Dto7 = 10, Dto8 = 10", false, "81"},
        {"Dto7 = 10, Dto8 = 10", true, "100"},
        {"Rec1 = 10, Rec2 = 10", false, "121"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.asignaciones + (c.sinEstandar ? " sin descuentos" : ""));
        // The row is cleared first because a case names only the columns it needs and would
        // otherwise inherit the previous discounts.
        Descuentos("Dto4 = 0, Dto7 = 0, Dto8 = 0, Rec1 = 0, Rec2 = 0, FhDtoDesde = NULL, FhDtoHasta = NULL");
        Descuentos(c.asignaciones);
        clsTotales t;
        t.NoCalculaDescuentos = c.sinEstandar;
        OpcionesImporteLista o;
        EXPECT_EQ(Compra(t, o), Cur(c.precio));
    }
}

// Nine different values show that each column lands in its own cell: Dto4 to Dto9 in 53 to 58 and
// Rec1 to Rec3 in 59 to 61.
TEST_F(CadenaProveedor, ArticleDiscountsCopiedToTheLine) {
    Descuentos("Dto4 = 1, Dto5 = 2, Dto6 = 3, Dto7 = 4, Dto8 = 5, Dto9 = 6.5, Rec1 = 7, Rec2 = 8, Rec3 = 9");
    clsTotales t;
    Lineas lineas;
    OpcionesImporteLista o;
    o.MsFlexGrid = &lineas.Grid;
    Compra(t, o);
    const char* esperado[] = {"1", "2", "3", "4", "5", "6.5", "7", "8", "9"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(lineas.Celda(53 + i), esperado[i]) << 53 + i;
}

// With CompraImporteListaBruto on, the stored 100 is returned before the 10% discount, the 10%
// surcharge and the VAT are worked out, which is why PrecioConIVA is still zero.
TEST_F(CadenaProveedor, GrossListPriceStopsTheChain) {
    Setting("CompraImporteListaBruto", "SI");
    Descuentos("Dto7 = 10");
    clsTotales t;
    OpcionesImporteLista o;
    o.TasaIVA = 21;
    o.MPorcRecargo = 10;
    EXPECT_EQ(Compra(t, o), Cur("100"));
    EXPECT_EQ(o.Precio_Lista, Cur("100"));
    EXPECT_EQ(o.PrecioConIVA, vb::Currency());
}

// Class 2 is stored as 121 with VAT: the net 100 rises to 110 and the gross 121 to 133.1. A
// negative percentage is ignored and does not lower the price.
TEST_F(ImporteListaTest, SurchargePercentRaisesBothPrices) {
    Setting("MaestroArticuloConIVA", "SI");
    clsTotales t;
    OpcionesImporteLista o;
    o.TasaIVA = 21;
    o.MPorcRecargo = 10;
    int16_t clase = 2;
    EXPECT_EQ(Precio(t, "", clase, "1", o), Cur("110"));
    EXPECT_EQ(o.PrecioConIVA, Cur("133.1"));
    o.MPorcRecargo = -10;
    EXPECT_EQ(Precio(t, "", clase, "1", o), Cur("100"));
}

// Reading the null Exento raises error 94 before the price has been read. Ignore carries on to the
// price, 100, while Abort returns what there is at that point, 0.
TEST_F(ImporteListaTest, FailingStepFollowsTheOperatorsAnswer) {
    Sql("UPDATE V_MA_ARTICULOS SET Exento = NULL WHERE IdArticulo = '" + Id("1") + "'");
    const struct { int respuesta; const char* precio; } casos[] = {
        {forms::vbIgnore, "100"},   // go on with the next step: the price is read
        {forms::vbAbort, "0"},      // leave with the price reached so far
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        host.AnswerNext(c.respuesta);
        EXPECT_EQ(Precio("", 1, "1"), Cur(c.precio));
        EXPECT_NE(host.Messages().back().prompt.find("Ha ocurrido el Siguiente Error (94)"), std::string::npos)
            << host.Messages().back().prompt;
    }
}

}  // namespace
}  // namespace pricing_test
