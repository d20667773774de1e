// VAT, discount, letter and currency arithmetic of the pricing class.

#include "pricing/FrmMvVentasTotales.h"
#include "pricing/clsTotales.h"
#include "runtime/Errors.h"

#include "PricingFixture.h"

namespace pricing_test {
namespace {

// Checks the arithmetic of clsTotales with no article lookup involved: adding VAT and taking it
// out, discounts, the VAT surcharge, net and gross amounts by document letter, and currency
// conversion. The fixture writes the company's rates into the settings, each test builds its own
// clsTotales, and expected amounts are Currency values held to four decimals. The surcharge tests
// also go through the totals window owned by the clsTotales object, which must exist before a
// condition can be set on it. The currency tests use a derived fixture that adds dated quotations,
// and several results come back through reference arguments.
class ClsTotalesAritmetica : public PricingFixture {
protected:
    ClsTotalesAritmetica() {
        Setting("PIVA", "21");
        Setting("PIVAREC", "10.5");
        Setting("CONDIVAEMPRESA", "1");
    }
};

// Taking VAT out divides by 1 + rate/100 and the result is rounded to four decimals: 100 / 1.21 =
// 82.6446, and 1.2345 / 1.105 = 1.1172. A rate of 0 leaves the amount alone and a negative amount
// keeps its sign.
TEST_F(ClsTotalesAritmetica, VatAddedAndTakenOut) {
    clsTotales t;
    const struct { const char* importe; double alic; const char* con; const char* sin; } casos[] = {
        {"100", 21, "121", "82.6446"}, {"121", 21, "146.41", "100"}, {"1.2345", 10.5, "1.3641", "1.1172"},
        {"55.55", 0, "55.55", "55.55"}, {"-100", 21, "-121", "-82.6446"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importe);
        EXPECT_EQ(t.ImporteConIva(Cur(c.importe), c.alic), Cur(c.con));
        EXPECT_EQ(t.ImporteSinAlicIva(Cur(c.importe), c.alic), Cur(c.sin));
    }
    // At a rate of -100 the divisor 1 + rate/100 becomes 0, so the call has to raise instead of
    // returning an amount.
    try {
        t.ImporteSinAlicIva(Cur("1"), -100);
        FAIL() << "a rate of -100 must raise";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::err::DivisionByZero);
    }
}

// 15% of 99.99 is 14.9985, which leaves 84.9915. A negative discount works as a surcharge, so 100
// less -10% is 110.
TEST_F(ClsTotalesAritmetica, DiscountsAndVatAmounts) {
    clsTotales t;
    EXPECT_EQ(t.ImportePorcentajeDto(Cur("99.99"), 15), Cur("14.9985"));
    EXPECT_EQ(t.ImporteMenosPorcDto(Cur("99.99"), 15), Cur("84.9915"));
    EXPECT_EQ(t.ImporteMenosPorcDto(Cur("100"), -10), Cur("110"));
    EXPECT_EQ(t.ImportePorcentajeDto(Cur("0"), 15), vb::Currency());
    EXPECT_EQ(t.ImporteMenosPorcDto(Cur("100"), 0), Cur("100"));
    // Without a rate the VAT comes from the PIVA setting, 21; a rate passed in takes its place.
    EXPECT_DOUBLE_EQ(t.ImporteIVA(Cur("100")), 21);
    EXPECT_DOUBLE_EQ(t.ImporteIVA(Cur("100"), 10.5), 10.5);
    EXPECT_EQ(t.ImportePercep5329(), vb::Currency());
}

// A rate of 0 stands for the PIVAREC setting, so condition 2 on 100 gives 10.5, while a rate of 5
// or 2.5 is used as given.
TEST_F(ClsTotalesAritmetica, SurchargeOnlyForCustomerConditionsTwoAndSix) {
    clsTotales t;
    const struct { const char* condicion; const char* alicuota; const char* esperado; } casos[] = {
        {"1", "0", "0"}, {"2", "0", "10.5"}, {"6", "5", "5"}, {"2", "2.5", "2.5"}, {"", "0", "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.condicion);
        // The surcharge reads the customer's condition from the totals window,
        // creating it when needed.
        t.FrmMvVTotales.reset();
        // This call also creates the window, which the next line dereferences, so the order
        // matters.
        EXPECT_EQ(t.ImporteIVAREC(Cur("100"), Cur(c.alicuota)), vb::Currency()) << "new window: no condition";
        t.FrmMvVTotales->pCondicionIVA = c.condicion;
        EXPECT_EQ(t.ImporteIVAREC(Cur("100"), Cur(c.alicuota)), Cur(c.esperado));
    }
}

TEST_F(ClsTotalesAritmetica, SurchargeRateIsZeroForAnExemptCompany) {
    // The fixture has already inserted CONDIVAEMPRESA, so the row is updated; Setting would insert
    // a second one.
    Sql("UPDATE TA_CONFIGURACION SET Valor = '5' WHERE Clave = 'CONDIVAEMPRESA'");
    clsTotales t;
    // Called for its side effect: it creates the totals window that receives the condition.
    t.ImporteIVAREC(Cur("1"));
    t.FrmMvVTotales->pCondicionIVA = "2";
    EXPECT_EQ(t.ImporteIVAREC(Cur("100")), vb::Currency());
}

// Letter B nets 121 to 100 and grosses it to 146.41 (121 x 1.21). C is netted too but never
// grossed, and A stays at 121 both ways, as does B when either exemption flag is set.
TEST_F(ClsTotalesAritmetica, AmountsByDocumentLetter) {
    clsTotales t;
    const struct { const char* letra; bool exento; bool cliente; const char* sin; const char* con; } casos[] = {
        {"B", false, false, "100", "146.41"}, {"b", false, false, "100", "146.41"},
        {"C", false, false, "100", "121"},    {"A", false, false, "121", "121"},
        {"B", true, false, "121", "121"},     {"B", false, true, "121", "121"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.letra) + (c.exento ? " exento" : "") + (c.cliente ? " cliente exento" : ""));
        // The letter is passed by reference, so a copy shows that it comes back as given, lower
        // case included.
        std::string letra = c.letra;
        EXPECT_EQ(t.ImporteSinIvaSegunLetra(Cur("121"), letra, c.exento, c.cliente), Cur(c.sin));
        EXPECT_EQ(letra, c.letra);
        EXPECT_EQ(t.ImporteConIvaSegunLetra(Cur("121"), c.letra, c.exento, c.cliente), Cur(c.con));
    }
    EXPECT_EQ(t.ImporteConIvaSegunLetra(Cur("100"), "B", false, false, 10.5), Cur("110.5"));
}

// With PreciosFinales on, the letter is rewritten to B through the reference, so it must be set
// again before the second call. The net amount is 121 / 1.21 = 100.
TEST_F(ClsTotalesAritmetica, FinalPricesTurnAnyLetterIntoB) {
    Setting("PreciosFinales", "SI");
    clsTotales t;
    std::string letra = "A";
    EXPECT_EQ(t.ImporteSinIvaSegunLetra(Cur("121"), letra), Cur("100"));
    EXPECT_EQ(letra, "B");
    // An exempt customer still gets the net amount when prices are final.
    letra = "A";
    EXPECT_EQ(t.ImporteSinIvaSegunLetra(Cur("121"), letra, false, true), Cur("100"));
}

class ClsTotalesMoneda : public ClsTotalesAritmetica {
protected:
    // Currency 2 gets three quotations: 300 from 1 December, 350.5 from 10 December at 9:00 and 0
    // from 20 December. Their ids tell which one was picked.
    ClsTotalesMoneda() {
        Sql("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   2', 'Dolar')");
        Sql("INSERT INTO TA_COTIZACION (Id, Fecha_Hora, Moneda1, Moneda2) VALUES "
            "(76, '2025-12-01 09:00:00', 1, 300), (77, '2025-12-10 09:00:00', 1, 350.5), "
            "(78, '2025-12-20 09:00:00', 1, 0)");
    }
};

TEST_F(ClsTotalesMoneda, LocalCurrencyAndGivenRatesNeedNoQuotation) {
    clsTotales t;
    bool error = false;
    EXPECT_EQ(t.ImporteMoneda(Cur("1000"), error), Cur("1000"));
    vb::Currency cotizacion = Cur("350");
    int32_t id = 5;
    std::string fecha = "12/10/2025";
    // A rate already given is multiplied directly, 2 x 350 = 700, and the id stays at 5 because no
    // quotation is looked up.
    EXPECT_EQ(t.ImporteMoneda(Cur("2"), error, "2", cotizacion, id, fecha), Cur("700"));
    EXPECT_EQ(id, 5);
    // A rate of -1 asks for a lookup, but the local currency needs none: the rate comes back as 1
    // and the amount is unchanged.
    cotizacion = Cur("-1");
    EXPECT_EQ(t.ImporteMoneda(Cur("2"), error, " 1 ", cotizacion, id, fecha), Cur("2"));
    EXPECT_EQ(cotizacion, Cur("1"));
    EXPECT_FALSE(error);
}

// The latest quotation not later than the date wins, the exact time included: 2 x 350.5 = 701 at
// 9:00 on 10 December. The rate and the id are returned through the reference arguments.
TEST_F(ClsTotalesMoneda, TheQuotationInForceAtTheDateApplies) {
    clsTotales t;
    const struct { const char* moneda; const char* fecha; const char* resultado; const char* tasa; int32_t id; } casos[] = {
        {"2", "12/10/2025 9:00:00 AM", "701", "350.5", 77},   // exactly at a quotation
        {"2", "12/15/2025", "701", "350.5", 77},              // the latest one before
        {"   2", "12/05/2025", "600", "300", 76},              // a right-aligned code
        {"2", "12/21/2025", "2", "1", 78},                     // a rate of 0 counts as 1
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fecha);
        bool error = false;
        vb::Currency cotizacion = Cur("-1");
        int32_t id = 0;
        std::string fecha = c.fecha;
        EXPECT_EQ(t.ImporteMoneda(Cur("2"), error, c.moneda, cotizacion, id, fecha), Cur(c.resultado));
        EXPECT_EQ(cotizacion, Cur(c.tasa));
        EXPECT_EQ(id, c.id);
        EXPECT_FALSE(error);
    }
}

// 30 November precedes the first quotation, so the amount is 0, the error flag is set and the id
// of 9 is cleared to 0. The message has to be scripted because the host fails on an unexpected
// one.
TEST_F(ClsTotalesMoneda, NoQuotationBeforeTheDateIsReported) {
    clsTotales t;
    host.AnswerWhen("No se ha informado la cotización de Dolar, para el dia 11/30/2025", forms::vbOK,
                    "Aviso al operador!!!");
    bool error = false;
    vb::Currency cotizacion = Cur("-1");
    int32_t id = 9;
    std::string fecha = "11/30/2025";
    EXPECT_EQ(t.ImporteMoneda(Cur("2"), error, "2", cotizacion, id, fecha), vb::Currency());
    EXPECT_TRUE(error);
    EXPECT_EQ(id, 0);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt,
              "No se ha informado la cotización de Dolar, para el dia 11/30/2025 por favor carguelo y vuelvalo a "
              "intentar!!!");
}

}  // namespace
}  // namespace pricing_test
