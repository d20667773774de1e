// Operations around the document totals: silent totals, the perceptions per
// line, the removal of card-surcharge rows and the display of a total.

#include "forms/Form.h"
#include "pricing/FrmMvVentas.h"
#include "pricing/clsTotales.h"
#include "runtime/Errors.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "suite/Suite.h"

namespace {

// Used when the CtaRecargo setting is blank or cannot be read.
constexpr const char* kCuentaRecargoDefecto = "43101";

// Lines of a grid whose amount column holds more than 0.
int LineasConImporte(forms::FlexGrid* grid, int columna) {
    // A document may lack one of the grids; a null one counts no lines. Row 0 is left out below,
    // and lines with a zero or negative amount are not counted.
    if (!grid) return 0;
    int lineas = 0;
    for (int r = 1; r < grid->Rows(); ++r) {
        if (suite::gUtil().ConvierteAMoneda(vb::Variant(grid->TextMatrix(r, columna))) > vb::Currency()) ++lineas;
    }
    return lineas;
}

std::string Cifra(vb::Currency c) { return FmtMoneda(vb::Variant(c).toString(), -1); }

}  // namespace

// Runs Totalizar with SoloTotalizar set, so it returns before the totals window receives any
// amounts or is shown. It is still no pure query: the totals held by the class are replaced by
// those of these grids.
vb::Currency clsTotales::ObtieneImporte(forms::FlexGrid* MSFlexGrid1, forms::FlexGrid* MSFlexGrid2,
                                        forms::FlexGrid* MSFlexGrid3, const std::string& CondIVACliente,
                                        const std::string& letra, const std::string& IDPercIB,
                                        const std::string& IdPercIVA, bool ExIvaServicios, bool ExIvaArticulos,
                                        bool ExIvaOtros) {
    Totalizar(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, CondIVACliente, letra, ExIvaServicios, ExIvaArticulos,
              ExIvaOtros, false, "NOENVIADO", "", true, IDPercIB, IdPercIVA, nullptr, "", "", false);
    return mTotal;
}

vb::Currency clsTotales::ObtieneImporteNeto(forms::FlexGrid* MSFlexGrid1, forms::FlexGrid* MSFlexGrid2,
                                            forms::FlexGrid* MSFlexGrid3, const std::string& CondIVACliente,
                                            const std::string& letra, const std::string& IDPercIB,
                                            const std::string& IdPercIVA, bool ExIvaServicios, bool ExIvaArticulos,
                                            bool ExIvaOtros) {
    Totalizar(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, CondIVACliente, letra, ExIvaServicios, ExIvaArticulos,
              ExIvaOtros, false, "NOENVIADO", "", true, IDPercIB, IdPercIVA, nullptr, "", "", false);
    // The silent path stores both net figures without rounding them, so this sum can have more
    // decimals than the total from ObtieneImporte.
    return mNetoGravado + mNetoNoGravado;
}

// Spreads the perceptions and the earnings withholding held by the class evenly over the lines
// with an amount, whatever the size of each: 90 over two services and one article gives 30 a line.
vb::Currency clsTotales::ImporteProporcionalPercep(forms::FlexGrid* MSFlexGrid1, forms::FlexGrid* MSFlexGrid2,
                                                   forms::FlexGrid* MSFlexGrid3) {
    const vb::Currency suma =
        mPercepcionIVA + mPercepcionOTRAS + mPercepcionIBrutos + mRetencionGanancias + mPercepcionGanancias;
    if (suma == vb::Currency()) return {};
    // These are the amount columns that the three line operations fill: 4 for services, 18 for
    // articles, 2 for other concepts.
    const int lineas =
        LineasConImporte(MSFlexGrid1, 4) + LineasConImporte(MSFlexGrid2, 18) + LineasConImporte(MSFlexGrid3, 2);
    if (lineas == 0) return {};
    return vb::Currency::fromDouble(suma.toDouble() / lineas);
}

// The argument only decides whether anything is done; the rows blanked are those of the grid in
// the FrmMvVentas instance. Rows are emptied rather than removed, so the row count taken before
// the loop stays valid.
void clsTotales::EliminaRecargoTjt(forms::FlexGrid* MSFlexGrid3) {
    if (!MSFlexGrid3) return;
    // Every failure is passed over: the rows that can be blanked are.
    std::string cuenta = kCuentaRecargoDefecto;
    try {
        std::string aux;
        const std::string valor = Cfg("CtaRecargo", aux, "DATOS");
        if (!vb::Trim(valor).empty()) cuenta = valor;
    } catch (const vb::RuntimeError&) {
    }
    try {
        forms::FlexGrid& conceptos = FrmMvVentas::Instancia().MSFlexGrid3;
        const int filas = conceptos.Rows();
        for (int r = 1; r < filas; ++r) {
            // A try block for each row, so that a failing cell ends the work on its own row and
            // the loop goes on.
            try {
                if (vb::Trim(conceptos.TextMatrix(r, 3)) != cuenta) continue;
                for (int c = 0; c < conceptos.Cols(); ++c) conceptos.SetTextMatrix(r, c, "");
            } catch (const vb::RuntimeError&) {
            }
        }
    } catch (const vb::RuntimeError&) {
    }
}

// The status bar and the label are independent, and either may be null. Keyed panels get the
// class's quantities or the net amount, while the document amount goes to a panel chosen by
// position.
void clsTotales::MuestraImporte(const std::string& Importe, forms::StatusBar* StatB, forms::Label* LblBlack,
                                const std::string& neto) {
    if (StatB) {
        auto& paneles = StatB->Panels();
        const int cantidad = paneles.Count();
        // With a net amount the last panel is left to it: of five panels, the amount goes to the
        // fifth when neto is blank and to the fourth otherwise.
        const int panelImporte = vb::Trim(neto).empty() ? cantidad : cantidad - 1;
        for (int i = 1; i <= cantidad; ++i) {
            forms::Panel& panel = paneles.Item(i);
            const std::string& clave = panel.Key();
            if (vb::EqualsNoCase(clave, "M3")) panel.SetText("M3: " + Cifra(mTotalM3));
            else if (vb::EqualsNoCase(clave, "BL")) panel.SetText("BL: " + Cifra(mTotalBL));
            else if (vb::EqualsNoCase(clave, "KG")) panel.SetText("KG: " + Cifra(mTotalKG));
            else if (vb::EqualsNoCase(clave, "NETO")) panel.SetText("NETO: " + FmtMoneda(neto, -1));
        }
        // Written after the loop, so the amount wins if that panel also has one of the keys. The
        // test covers an empty bar, and a single panel when neto is given.
        if (panelImporte >= 1) paneles.Item(panelImporte).SetText(FmtMoneda(Importe, -1));
    }
    if (LblBlack) LblBlack->SetCaption(FmtMoneda(Importe, 2, 1));
}
