// Line totals: one line of the services, articles or other-concepts grid of
// a document, recomputed after the operator entered or changed it. Cells are
// text; amounts are written either in their own text form ("plainly") or
// through FmtMoneda.

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Form.h"
#include "pricing/clsTotales.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/Configuration.h"
#include "startup/ErrorDialog.h"
#include "startup/Formatting.h"
#include "suite/Suite.h"

namespace {

// The three operations report under one routine name.
constexpr const char* kRutina = "TotalizarLineaArticulos";
// Both constants go to FmtMoneda in the place of a number of decimals. Being negative, neither can
// be confused with a real count such as the 3 used for unit prices below.
constexpr int kDecimalesConfigurados = -1;
constexpr int kSinCambio = -3;

// Gives the Variant's own text form without FmtMoneda, for cells that are to hold the amount
// unformatted.
std::string Texto(vb::Currency c) { return vb::Variant(c).toString(); }
std::string Texto(double d) { return vb::Variant(d).toString(); }

std::string Formatea(const std::string& texto, int decimales) { return FmtMoneda(texto, decimales); }
std::string Formatea(vb::Currency c, int decimales) { return FmtMoneda(Texto(c), decimales); }

// Blanks around the letter and its case do not matter, so " b" counts; an empty letter is neither.
bool EsBoC(const std::string& letra) {
    const std::string l = vb::Trim(letra);
    return vb::EqualsNoCase(l, "B") || vb::EqualsNoCase(l, "C");
}

// Binds one grid row so that the steps name only columns. Each read parses the cell text again, so
// a later Cur or Dbl sees what an earlier Set wrote: the order of the steps is part of the
// calculation. It keeps a reference and must not outlive the grid.
class Celdas {
public:
    Celdas(forms::FlexGrid& grid, int32_t fila) : grid_(grid), fila_(fila) {}
    std::string Txt(int col) const { return grid_.TextMatrix(fila_, col); }
    vb::Currency Cur(int col) const { return suite::gUtil().ConvierteAMoneda(vb::Variant(Txt(col))); }
    double Dbl(int col) const { return suite::gUtil().ConvierteADoble(vb::Variant(Txt(col))); }
    void Set(int col, const std::string& texto) const { grid_.SetTextMatrix(fila_, col, texto); }

private:
    forms::FlexGrid& grid_;
    int32_t fila_;
};

}  // namespace

// Works from the price in column 6, the rate in 23 and the time in 2 to the hourly price in 3 and
// the amount in 4. With TotalFinal, columns 3, 5 and 6 stay as they are and only the amount is
// redone from column 3.
void clsTotales::TotalizaLineaTareas(forms::FlexGrid& MSFlexGrid1, int32_t linea, const std::string& letra,
                                     const std::string& IDTAREA, bool TotalFinal, bool EsExentoDeIvaServicios) {
    vb::ErrorSteps pasos(kRutina, ManejoErroresAsk());
    const Celdas c(MSFlexGrid1, linea);
    double tasa = 0;
    vb::Currency precio;
    ado::Recordset rs;
    bool exento = false;
    double minutos = 0;

    pasos.run([&] {
        tasa = c.Dbl(23);
        // A rate that reads as 0 counts as not given and takes the general one; a VAT-free service
        // is recognised by its exemption, not by its rate.
        if (tasa == 0) tasa = gAlicIVA;
    });
    if (!TotalFinal) {
        pasos.run([&] { precio = c.Cur(6); });
        pasos.run([&] {
            std::string sql = "SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = " +
                              gDB().SQLValue(vb::Variant(
                                  suite::gUtil().FormatoCodigo(std::string_view(vb::Trim(IDTAREA)), 4)));
            gDB().AbrirRecordset(sql, rs);
        });
        pasos.run([&] { c.Set(6, Texto(precio)); });
        pasos.run([&] {
            const vb::Variant valor = rs("Exento").Value();
            // A service whose exemption is unknown gets no VAT added to its price.
            exento = valor.isNull() || valor.toBool();
            // Only a stored true writes "1". An unknown exemption writes "0" although exento is
            // true, so this cell alone does not tell whether VAT was added.
            c.Set(5, !valor.isNull() && valor.toBool() ? "1" : "0");
        });
        pasos.run([&] {
            // Only letter B adds VAT to a service; letter C keeps the net price, unlike the
            // articles, where C is turned into B.
            const bool conIva = vb::EqualsNoCase(vb::Trim(letra), "B") && !exento && !EsExentoDeIvaServicios;
            c.Set(3, Formatea(conIva ? ImporteConIva(precio, tasa) : precio, kDecimalesConfigurados));
        });
        if (rs.State() != 0) gDB().CierraRecordset(rs);
    }
    pasos.run([&] {
        minutos = vb::Variant(ConvierteAMinutos(vb::Trim(c.Txt(2)), "HHHH", "MM", 1)).toLong();
    });
    pasos.run([&] {
        // Multiplying before dividing by 60 keeps a price per minute from being rounded: 100 an
        // hour for 90 minutes is 9000 / 60 = 150.
        const vb::Currency importe = c.Cur(3) * vb::Currency::fromDouble(minutos);
        c.Set(4, Formatea(Texto(importe.toDouble() / 60), kDecimalesConfigurados));
    });
}

// May change letra for the caller. Net price (20), discount percentage (14) and quantity (8) lead
// to the unit price (17), the amount (18) and the line total (21); later steps read those cells
// back, so they cannot be reordered.
void clsTotales::TotalizaLineaArticulos(forms::FlexGrid& MSFlexGrid2, int32_t linea, std::string& letra,
                                        const std::string& /*IdArticulo*/, bool TotalFinal, bool /*Compras*/,
                                        bool EsExentoDeIvaArticulos, bool Redondear, const std::string& TC,
                                        bool RobaIvaProforma) {
    vb::ErrorSteps pasos(kRutina, ManejoErroresAsk());
    const Celdas c(MSFlexGrid2, linea);
    const int decimales = Redondear ? kDecimalesConfigurados : kSinCambio;
    double tasa = 0;
    vb::Currency P, D;
    double Q = 0;
    bool N = false;

    pasos.run([&] {
        tasa = c.Dbl(36);
        if (tasa == 0) {
            // A pro forma line without a rate keeps 0 unless RobaIvaProforma is set; other types
            // fall back to the general rate.
            const bool proforma = vb::EqualsNoCase(TC, "FP") || vb::EqualsNoCase(TC, "NCFP");
            tasa = proforma && !RobaIvaProforma ? 0 : gAlicIVA;
        }
    });
    pasos.run([&] {
        // From here on C is handled as B, and so is another letter when prices are final, so the
        // EsBoC tests below cover those cases too.
        if (vb::EqualsNoCase(letra, "C") || (!EsBoC(letra) && mPreciosFinales)) letra = "B";
    });
    // The line's net price, discount, quantity and VAT-free mark. A final
    // pass reads them from the line without rewriting the unit cells.
    pasos.run([&] { P = c.Cur(20); });
    pasos.run([&] { D = ImportePorcentajeDto(P, c.Dbl(14)); });
    if (!TotalFinal) pasos.run([&] { c.Set(32, Texto(D)); });
    pasos.run([&] { Q = c.Dbl(8); });
    pasos.run([&] { N = vb::ValLocal(c.Txt(19)) != 0; });
    if (!TotalFinal) {
        pasos.run([&] {
            // The unit price carries VAT only for B or C, when final prices are not net and the
            // line is not marked VAT-free. An exempt document keeps the net price, and a line with
            // "-1" in column 29 takes the price in column 30 if that is above 0.
            if (EsBoC(letra) && !mPreciosFinalesNeto && !N) {
                if (EsExentoDeIvaArticulos) {
                    c.Set(17, Formatea(P, decimales));
                } else if (vb::Trim(c.Txt(29)) == "-1") {
                    if (!(c.Cur(30) > vb::Currency())) c.Set(17, Formatea(ImporteConIva(P, tasa), decimales));
                    else c.Set(17, c.Txt(30));
                } else if (c.Cur(17) == vb::Currency()) {
                    c.Set(17, Formatea(ImporteConIva(P, tasa), decimales));
                } else {
                    c.Set(17, Texto(ImporteConIva(P, tasa)));
                }
            } else {
                c.Set(17, Texto(P));
            }
        });
        pasos.run([&] {
            // Leaves this step only: the unit cells stay unformatted, and the amounts below are
            // still calculated.
            if (gMaderera) return;
            const int dec17 = c.Dbl(12) > 1 && !Redondear ? 3 : decimales;
            c.Set(17, Formatea(c.Txt(17), dec17));
            // The net price is reformatted only where it is also the price shown. P was read
            // before this, so the present pass still uses the unformatted figure.
            if (!EsBoC(letra) || mPreciosFinalesNeto) c.Set(20, Formatea(c.Txt(20), dec17));
        });
    }
    if (EsBoC(letra) && !EsExentoDeIvaArticulos && !mPreciosFinalesNeto) {
        // The enclosing condition does not look at the VAT-free mark, so such a line comes through
        // here with rate 0.
        const double r = N ? 0 : tasa;
        pasos.run([&] {
            c.Set(32, Texto(ImporteConIva(vb::Currency::fromDouble(D.toDouble() * Q), r)));
        });
        pasos.run([&] {
            if (D != vb::Currency()) {
                // Column 17 already includes VAT, so the discount must include it as well before
                // it is subtracted.
                c.Set(18, Texto(vb::Currency::fromDouble(c.Cur(17).toDouble() * Q) -
                                ImporteConIva(vb::Currency::fromDouble(D.toDouble() * Q), r)));
            } else {
                c.Set(18, Texto(c.Cur(17).toDouble() * Q));
            }
        });
    } else {
        pasos.run([&] { c.Set(32, Texto(D.toDouble() * Q)); });
        // Both terms are net here: a price of 10 with a discount of 1 and quantity 3 gives 30 - 3
        // = 27.
        pasos.run([&] { c.Set(18, Texto(c.Cur(17).toDouble() * Q - D.toDouble() * Q)); });
        pasos.run([&] {
            // With "-1" in column 29, the price in column 30 is replaced only if there is a
            // discount; otherwise it is kept.
            if (c.Txt(29) != "-1") {
                c.Set(30, Texto(ImporteConIva(P - D, c.Cur(36).toDouble())));
            } else if (D > vb::Currency()) {
                c.Set(30, Texto(ImporteConIva(P - D, vb::Variant(c.Txt(36)).toDouble())));
            }
            c.Set(30, Texto(c.Cur(30)));
        });
    }
    pasos.run([&] {
        // Columns 43 and 96 hold amounts per unit: 27 in column 18, quantity 3, and 2 and 0.5 per
        // unit give 27 + 6 + 1.5 = 34.5.
        const vb::Currency total = c.Cur(18) + vb::Currency::fromDouble(c.Cur(43).toDouble() * Q) +
                                   vb::Currency::fromDouble(c.Cur(96).toDouble() * Q);
        c.Set(21, Formatea(total, decimales));
    });
    // Column 99 is an amount for the whole line, so it is added once and not multiplied by the
    // quantity.
    pasos.run([&] { c.Set(21, Texto(c.Cur(21) + c.Cur(99))); });
    pasos.run([&] {
        // Has to follow the totals: columns 18 and 21 were built from the bare unit price, and the
        // per-unit amounts would be counted twice if they were already in it.
        if (mPreciosFinales) c.Set(17, Formatea(c.Cur(17) + c.Cur(43) + c.Cur(96), c.Dbl(12) > 1 ? 3 : decimales));
    });
    pasos.run([&] { c.Set(117, Texto(c.Cur(8) * c.Cur(43))); });
    // Splits the line total into the column 43 part and the rest, so column 117 must be written
    // first: 34.5 - 6 = 28.5.
    pasos.run([&] { c.Set(118, Texto(c.Cur(21) - c.Cur(117))); });
}

// Takes the net amount in column 1 and writes the amount with VAT in column 2. A final pass leaves
// the line untouched. There is no rate per line: the general one applies unless the document is
// exempt or column 6 holds "-1".
void clsTotales::TotalizaLineaOtrosConceptos(forms::FlexGrid& MSFlexGrid3, int32_t linea, const std::string& /*letra*/,
                                             bool TotalFinal, bool /*Compras*/, bool ExentoIva) {
    if (TotalFinal) return;
    vb::ErrorSteps pasos(kRutina, ManejoErroresAsk());
    const Celdas c(MSFlexGrid3, linea);
    const double tasa = gAlicIVA;
    vb::Currency importe;
    pasos.run([&] { importe = c.Cur(1); });
    // Only the cell is reformatted; importe keeps the amount as read, so column 2 does not build
    // on a rounded figure.
    pasos.run([&] { c.Set(1, Formatea(importe, kDecimalesConfigurados)); });
    pasos.run([&] {
        const bool exento = ExentoIva || c.Txt(6) == "-1";
        c.Set(2, Formatea(exento ? importe : ImporteConIva(importe, tasa), kDecimalesConfigurados));
    });
}
