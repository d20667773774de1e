// The price arithmetic shared by the run, its drafts, the cost correction
// and the rounding tab. Nothing here traps errors: they reach the caller's
// handling.

#include <string>

#include "database/DB_Dll.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "suite/Suite.h"

namespace {

// Works out raised prices, markups and rounded amounts. Amounts arrive as exact currency,
// percentages pass through double, and the results are brought back to currency. Both
// CalPorcUtilidad overloads only fetch the article's VAT rate and exemption, then share
// UtilidadOPrecio; CalculaAumentoSegunMarkup goes through the id overload twice, first for the
// markup and then for the price. A VAT rate of 0 means "not given" and is replaced by the
// configured default, but only where VAT applies.
vb::Currency AMoneda(double x) { return vb::Currency::fromDouble(x); }

// A double as its text (15 significant digits, the workstation's format)
// read back as currency.
vb::Currency TextoAMoneda(double x) {
    return suite::gUtil().ConvierteAMoneda(vb::DoubleText(x, vb::Locale::current()));
}

vb::Currency TasaPorDefecto() {
    std::string aux;
    return vb::Variant(Cfg("piva", aux, "DATOS")).toCurrency();
}

}  // namespace

vb::Currency frm_v_Vastrelo::AjusteRedondeo(vb::Currency ValorOriginal, float LimiteRedondeo) {
    // Written as a negated test so that a NaN step is refused too; a plain "<= 0" would let it
    // through.
    if (!(LimiteRedondeo > 0)) vb::Raise(vb::err::InvalidProcedureCall);
    // In ten-thousandths, exactly: an amount on a step boundary is kept, a
    // positive one rises to the next boundary, a negative one to the
    // boundary above its whole steps.
    const int64_t paso = vb::Currency::fromDouble(static_cast<double>(LimiteRedondeo)).raw();
    // A step finer than currency's four decimals, such as 0.00001, passes the first test but
    // becomes 0 here, and the division below needs a divisor above zero.
    if (paso <= 0) vb::Raise(vb::err::InvalidProcedureCall);
    const int64_t v = ValorOriginal.raw();
    // The division truncates toward zero. 10.01 on a step of 0.05 is 100100 / 500 = 200 whole
    // steps with a remainder, so the result is 201 steps, 10.05; -10.01 has -200 whole steps and
    // gives -199 steps, -9.95.
    const int64_t pasos = v / paso;
    if (v - pasos * paso == 0) return ValorOriginal;
    return vb::Currency::fromRaw((pasos + 1) * paso);
}

vb::Currency frm_v_Vastrelo::darValor(vb::Currency Precio, int16_t Decimales, float LimiteRedondeo) {
    vb::Currency v = AjusteRedondeo(Precio, LimiteRedondeo);
    // Runs after the step, so the decimals have the last word: 10.25 on a step of 0.25 with 1
    // decimal ends as 10.2. Zero or negative decimals leave the stepped amount alone, and more
    // than 4 are cut to the four that currency holds.
    if (Decimales > 0) v = v.rounded(Decimales > 4 ? 4 : Decimales, vb::Rounding::HalfEven);
    return v;
}

// The percentage comes first and VAT goes on top of the raised amount, only when the price goes
// from Costo to another class. With 100, a rise of 10 and a rate of 21, the amount goes to 110 and
// then to 133.10.
vb::Currency frm_v_Vastrelo::CalculaAumento(vb::Currency Importe, double Aumento, const std::string& Origen,
                                            const std::string& Destino, vb::Currency& Iva, bool ConIva,
                                            bool Exento, const std::string& /*Tabla*/) {
    vb::Currency r = Importe;
    if (Aumento != 0) r = Importe + AMoneda(Importe.toDouble() * Aumento / 100);
    const bool conIva =
        vb::EqualsNoCase(Origen, "Costo") && !vb::EqualsNoCase(Destino, "Costo") && ConIva && !Exento;
    if (conIva) {
        if (Iva == vb::Currency()) Iva = TasaPorDefecto();
        r = AMoneda(r.toDouble() * (Iva.toDouble() / 100 + 1));
    }
    return r;
}

namespace {

// The article's VAT rate and exemption from its master row, when there is one.
void IvaDelArticulo(ado::Recordset& rs, vb::Currency& tasa, bool& exento) {
    // With no row to read, the outputs keep the caller's 0 and false, so the article counts as not
    // exempt and takes the default rate if VAT applies.
    if (rs.State() != ado::adStateOpen || rs.Eof()) return;
    tasa = suite::gUtil().ConvierteAMoneda(rs.Fields("TasaIVA").Value().toString());
    const vb::Variant e = rs.Fields("Exento").Value();
    // Null and blank text mean not exempt and are sorted out before toBool is reached.
    exento = !e.isNull() && !(e.isText() && vb::Trim(e.toString()).empty()) && e.toBool();
}

}  // namespace

vb::Currency frm_v_Vastrelo::CalPorcUtilidad(std::string& IdArticulo, vb::Currency pBase, vb::Currency pUtilidad,
                                             vb::Currency pFinal, bool pCalUtilidad, bool VentaCIVA) {
    // Pads the caller's own string, so the id stays in its 25-character form after the call.
    suite::gUtil().FormatoCodigo(IdArticulo, 25);

    vb::Currency tasa;
    bool exento = false;
    {
        ado::Recordset rs;
        std::string sql = "SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO=" + gDB().SQLValue(IdArticulo, "'");
        gDB().AbrirRecordset(sql, rs, nullptr, 0, 1);
        IvaDelArticulo(rs, tasa, exento);
        gDB().CierraRecordset(rs);
    }
    return UtilidadOPrecio(pBase, pUtilidad, pFinal, pCalUtilidad, VentaCIVA, tasa, exento);
}

vb::Currency frm_v_Vastrelo::CalPorcUtilidad(ado::Recordset& maestro, vb::Currency pBase, vb::Currency pUtilidad,
                                             vb::Currency pFinal, bool pCalUtilidad, bool VentaCIVA) {
    vb::Currency tasa;
    bool exento = false;
    IvaDelArticulo(maestro, tasa, exento);
    return UtilidadOPrecio(pBase, pUtilidad, pFinal, pCalUtilidad, VentaCIVA, tasa, exento);
}

vb::Currency frm_v_Vastrelo::UtilidadOPrecio(vb::Currency pBase, vb::Currency pUtilidad, vb::Currency pFinal,
                                             bool pCalUtilidad, bool VentaCIVA, vb::Currency tasa, bool exento) {
    const bool aplicaIva = VentaCIVA && !exento;

    if (pCalUtilidad) {
        // A base of zero or less cannot be divided by: the markup is then 100 for a positive price
        // and 0 otherwise.
        if (pBase <= vb::Currency()) return pFinal <= vb::Currency() ? vb::Currency() : vb::Currency::fromLong(100);
        if (aplicaIva) {
            if (tasa == vb::Currency()) tasa = TasaPorDefecto();
            // The markup compares net prices, so VAT is taken out of the final price first. A base
            // of 80 and a final price of 121 at 21 percent give a net 100 and a markup of 25.
            const double sinIva = pFinal.toDouble() / (tasa.toDouble() / 100 + 1);
            // The net price rounded by FmtMoneda to the field's decimals, as a number.
            const double neto =
                FmtMonedaComoNumero(vb::DoubleText(sinIva, vb::Locale::current()), vb::Variant(TxtRedondeo.Text()));
            return AMoneda((neto / pBase.toDouble() - 1) * 100);
        }
        return TextoAMoneda((pFinal.toDouble() / pBase.toDouble() - 1) * 100);
    }

    if (pUtilidad == vb::Currency()) return pBase;
    // The inverse of the branch above: a base of 80 with a markup of 25 gives 100, or 121 once VAT
    // at 21 percent is added.
    const double conMarkup = pBase.toDouble() * (pUtilidad.toDouble() / 100 + 1);
    if (aplicaIva) {
        if (tasa == vb::Currency()) tasa = TasaPorDefecto();
        return TextoAMoneda((tasa.toDouble() / 100 + 1) * conMarkup);
    }
    return TextoAMoneda(conMarkup);
}

vb::Currency frm_v_Vastrelo::CalculaAumentoSegunMarkup(std::string& IdArticulo, vb::Currency Costo,
                                                       vb::Currency Venta, vb::Currency& Utilidad, bool ConIva,
                                                       double Aumento, vb::Currency& UtilidadNew) {
    // The incoming Utilidad has no effect, because this call derives the markup from cost and sale
    // price alone. Without VAT, a cost of 80, a price of 100 and a rise of 5 points go from 25 to
    // 30, which makes the new price 104.
    Utilidad = CalPorcUtilidad(IdArticulo, Costo, Utilidad, Venta, true, ConIva);
    Utilidad = Utilidad + AMoneda(Aumento);
    const vb::Currency precio = CalPorcUtilidad(IdArticulo, Costo, Utilidad, Venta, false, ConIva);
    UtilidadNew = Utilidad;
    return precio;
}
