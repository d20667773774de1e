/*
 * Keeps cost, price, VAT and margin of the article window in step. RecalcularPrecios works from
 * cost and margin to the price, or from the price back to the margin, and takes its operands from
 * the fields. VAT enters the sum only when the article is not exempt and mMaestroConIva is set.
 */
#include "articles/FrmArtAlta.h"

#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

vb::Currency Moneda(const std::string& texto) { return suite::gUtil().ConvierteAMoneda(vb::Variant(texto)); }

vb::Currency DeDoble(double valor) { return vb::Currency::fromDouble(valor); }

}  // namespace

void FrmArtAlta::RecalcularPrecios(const std::string& DataField, const std::string& /*Valor*/, bool EsUtilidad) {
    const std::string campo = vb::EqualsNoCase(DataField, "UTL_P1") ? std::string("Precio") : DataField;
    vb::Currency costo, precio, tasa, utilidad;
    bool exento = false;
    vb::PassOver([&] { costo = Moneda(Campo("Costo").Text()); });
    vb::PassOver([&] { precio = Moneda(Campo("Precio").Text()); });
    vb::PassOver([&] { tasa = Moneda(Campo("TasaIva").Text()); });
    vb::PassOver([&] {
        if (tasa == vb::Currency()) tasa = CfgImporte("PIVA");
    });
    vb::PassOver([&] { exento = CasillaDe("Exento").Value() == forms::vbChecked; });
    const bool conIva = !exento && mMaestroConIva;
    // A rate of 21 gives the factor 1.21.
    const double factorIva = tasa.toDouble() / 100 + 1;

    if (EsUtilidad || vb::EqualsNoCase(campo, "Costo")) {
        vb::PassOver([&] { utilidad = Moneda(Campo("Utl_P1").Text()); });
        // Without a positive margin no price can be derived, so the price stays as it is.
        if (utilidad <= vb::Currency()) return;
        // Cost 100 and margin 30 give 130; with VAT at 21 the next step makes it 157.30.
        vb::PassOver([&] { precio = costo + DeDoble((utilidad * costo).toDouble() / 100); });
        if (conIva) vb::PassOver([&] { precio = DeDoble(factorIva * precio.toDouble()); });
        vb::PassOver([&] { Campo("Precio").SetText(FmtMoneda(vb::TextOf(vb::Variant(precio)), -1, 0, 0)); });
        mPrecioVenta = precio;
        return;
    }
    if (!vb::EqualsNoCase(campo, "Precio")) return;

    // The way back: 157.30 / 1.21 = 130, and 100 * 130 / 100 - 100 = 30.
    if (conIva) vb::PassOver([&] { precio = DeDoble(precio.toDouble() / factorIva); });
    vb::PassOver([&] {
        // Raised to leave the step: with cost 0 there is no margin and utilidad keeps its initial
        // 0.
        if (costo == vb::Currency()) throw vb::RuntimeError(vb::err::DivisionByZero);
        utilidad = DeDoble((vb::Currency::fromLong(100) * precio).toDouble() / costo.toDouble()) -
                   vb::Currency::fromLong(100);
    });
    vb::PassOver([&] { utilidad = Moneda(FmtMoneda(vb::TextOf(vb::Variant(utilidad)), -1, 0, 0)); });
    mUtilidad = utilidad;
    // A net price not above cost shows 0, while mUtilidad keeps the computed figure, which may be
    // negative.
    vb::PassOver([&] { Campo("Utl_P1").SetText(costo < precio ? vb::TextOf(vb::Variant(utilidad)) : std::string("0")); });
}
