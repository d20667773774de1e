// Quotation mode of the confirmation window: re-costing of a quotation from
// the prices of its components and its dimensions.

#include <cmath>

#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/Host.h"
#include "pricing/clsTotales.h"
#include "propagation/FrmConfirmar.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/ErrorDialog.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

using vb::Currency;

// Number of the text of a setting: its leading number, "." as the decimal point.
double NumeroAjuste(const char* clave) {
    std::string aux;
    return NumeroInicialConfiguracion(vb::Trim(Cfg(clave, aux, "DATOS")));
}

// Rounded to the configured decimals.
Currency Redondea(Currency importe) { return RedondeaImporte(importe, vb::Variant(int16_t{-1})); }

// p percent of an amount, worked in floating point.
Currency Porcentaje(Currency importe, double p) { return Currency::fromDouble(importe.toDouble() * p / 100); }

// A column the arithmetic needs; a Null one makes the quotation incomplete.
vb::Variant Requerida(ado::Recordset& rs, const char* columna) {
    // The column name travels as the error's description, and AutorizaCotizaciones shows it to the
    // operator to say what is missing.
    const vb::Variant v = rs.Fields(columna).Value();
    if (v.isNull() || v.isEmpty()) vb::Raise(vb::err::InvalidUseOfNull, columna);
    return v;
}

double Doble(ado::Recordset& rs, const char* columna) { return Requerida(rs, columna).toDouble(); }
Currency Importe(ado::Recordset& rs, const char* columna) { return Requerida(rs, columna).toCurrency(); }

}  // namespace

// Works in three stages: it reads the figures it requires, prices the ten components from the
// price list, then writes unit prices to the row and adds up the amounts. Since Requerida is used
// only in the first stage, a missing figure stops the routine before the row is touched. The row
// must be the recordset's current one.
void FrmConfirmar::Totaliza_Cotizar() {
    ado::Recordset& rs = rsActualizar_;
    // The default is stored in the member, so it also holds for the quotations that follow.
    if (vb::Trim(pMonedaOriginal).empty()) pMonedaOriginal = "1";
    // Quantity that multiplies the material, extrusion and colour prices and those of Otros1 and
    // Otros2. Width 30, length 40, 50 microns and specific weight 0.92 give 55200 / 10000 = 5.52.
    const Currency W = Currency::fromDouble(Doble(rs, "Cot_Ancho") * Doble(rs, "Cot_Largo") *
                                            Doble(rs, "Cot_micrones") * Doble(rs, "Cot_Pesoesp") / 10000);
    const std::string lista = vb::TextOf(rs.Fields("cot_lista").Value());
    Currency S = Currency::fromDouble(NumeroAjuste("CotizarCostoImpresionMts"));
    // S divides three prices further down, so a setting that reads as 0 is replaced by 1 to avoid
    // a division by zero.
    if (S == Currency()) S = Currency::fromLong(1);
    // Length 40 and 1000 bags give 40 * 1000 / 100 = 400, the quantity the printing prices are
    // multiplied by.
    const Currency M = Redondea(Currency::fromDouble(Doble(rs, "Cot_Largo") * Doble(rs, "Cot_Bolsas") / 100));
    const std::string fecha = vb::TextOf(Requerida(rs, "Cot_fecha"));
    // Every dimension, quantity and percentage is read before anything is priced or written.
    const double colorPor = Doble(rs, "cot_colorpor");
    const Currency colorValorKg = Importe(rs, "Cot_ColorValorKg");
    const double caras = Doble(rs, "cot_caras");
    const Currency Q5 = Importe(rs, "Cot_Cant5"), Q6 = Importe(rs, "Cot_Cant6"), Q7 = Importe(rs, "Cot_Cant7");
    const double recargo = Doble(rs, "Cot_PorRecargo");
    const Currency utilidad = Importe(rs, "Cot_porutilidad");

    // Prices the article whose code stands in the given column, from the quotation's own list, at
    // its date and in pMonedaOriginal. The costs already stored in the row are not used.
    auto precio = [&](const char* columna) {
        int16_t clase = 0;
        OpcionesImporteLista opciones;
        opciones.TipoLista = "V";
        opciones.FechaCPte = fecha;
        opciones.MonedaCpte = pMonedaOriginal;
        return Totales().ImporteLista(lista, clase, vb::TextOf(rs.Fields(columna).Value()), opciones);
    };
    const Currency Pmat = precio("Cot_Material"), Pimp = precio("Cot_CodImpresion"), Pext = precio("Cot_Extrusion");
    // Indexes 1 to 7 match the numbers in the column names Cot_Otros1 to Cot_Otros7.
    Currency P[8];
    for (int i = 1; i <= 7; ++i) P[i] = precio(("Cot_Otros" + std::to_string(i)).c_str());

    Currency MAT = Redondea(Pmat * W);
    Currency COL;
    // Colour replaces part of the material. With W 5.52, material price 2, colour 10 percent at 5
    // and two decimals configured, MAT is 11.04 less 1.104, that is 9.936, and COL is 5 * 5.52 *
    // 10 / 100 = 2.76. With no colour, COL stays zero and MAT is whole.
    if (colorPor > 0) {
        MAT = MAT - Porcentaje(MAT, colorPor);
        COL = Currency::fromDouble((colorValorKg * W * Currency::fromDouble(colorPor)).toDouble() / 100);
    }
    const Currency EXT = Redondea(Pext * W);
    const Currency O1 = P[1] * W, O2 = P[2] * W;
    // The row receives unit prices here, not the amounts already multiplied by W.
    rs("Cot_CostoExtrusion").SetValue(vb::Variant(Pext));
    rs("cot_costootros1").SetValue(vb::Variant(P[1]));
    rs("cot_costootros2").SetValue(vb::Variant(P[2]));
    const Currency F = Redondea(MAT + EXT + COL + O1 + O2);

    // Brings the list price down to one unit of M: a price of 50 with S 1000 gives 0.05, and 0.05
    // * 400 = 20.
    const Currency I1 = Currency::fromDouble(Pimp.toDouble() / S.toDouble());
    const Currency M3 = Currency::fromDouble(P[3].toDouble() / S.toDouble());
    const Currency M4 = Currency::fromDouble(P[4].toDouble() / S.toDouble());
    const Currency IMP = I1 * M, O3 = M3 * M, O4 = M4 * M;
    rs("cot_costoimp").SetValue(vb::Variant(I1));
    Currency F2;
    if (caras == 2) {
        const Currency p2 = Currency::fromDouble(NumeroAjuste("cotizarporcentajeimpresion"));
        F2 = IMP + Currency::fromDouble((IMP * p2).toDouble() / 100);
    }
    rs("cot_costoimpresion").SetValue(vb::Variant(FmtMoneda(IMP + F2 + O3 + O4, vb::Variant(int16_t{-1}))));

    // These three go by their own quantities, not by W or M: price 3 and quantity 4 give 12.
    const Currency O5 = P[5] * Q5, O6 = P[6] * Q6, O7 = P[7] * Q7;
    rs("cot_CostoOtros5").SetValue(vb::Variant(P[5]));
    rs("cot_CostoOtros6").SetValue(vb::Variant(P[6]));
    rs("cot_CostoOtros7").SetValue(vb::Variant(P[7]));

    const Currency T = (F + IMP) + ((O5 + O6) + O7);
    // The surcharge goes on first and the profit is worked on the result: a T of 100 with 10
    // percent surcharge costs 110, and 20 percent profit makes the price 132. With a profit of
    // zero or less, the price equals the cost.
    costoCotizacion_ = T + Porcentaje(T, recargo);
    precioCotizacion_ = utilidad > Currency()
                            ? costoCotizacion_ + Currency::fromDouble((costoCotizacion_ * utilidad).toDouble() / 100)
                            : costoCotizacion_;
}

// Goes through the recordset and the list together, one quotation per turn. Each stage is an error
// step of its own, so a retry repeats that stage alone, and an answer that leaves the routine ends
// the loop.
void FrmConfirmar::AutorizaCotizaciones() {
    ado::Recordset& rs = rsActualizar_;
    vb::ErrorSteps pasos("cmdAutorizar_Click", ManejoErroresAsk());
    pasos.run([&] {
        PBActualizando.SetMin(0);
        PBActualizando.SetMax(100);
        // Filling the list left the recordset at its end, so it has to go back to the first row;
        // an empty one has no first row to go to.
        if (rs.State() == ado::adStateOpen && !(rs.Bof() && rs.Eof())) rs.MoveFirst();
    });
    const int n = LvwActualizar.ListItems().Count();
    for (int i = 1; i <= n && !pasos.left(); ++i) {
        if (rs.State() != ado::adStateOpen || rs.Eof()) break;
        bool completa = true;
        pasos.run([&] {
            try {
                Totaliza_Cotizar();
            } catch (const vb::RuntimeError& e) {
                // Only a missing value is handled here; other errors go on to the error step,
                // which asks the operator.
                if (e.Number() != vb::err::InvalidUseOfNull) throw;
                // Incomplete quotation: its pending changes are dropped and it is named.
                completa = false;
                // ADO stores pending changes when the recordset moves off a row, so the MoveNext
                // below would save a half-costed quotation if they were not dropped.
                if (rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
                forms::MsgBox(kMsgCotizacionIncompleta + vb::TextOf(rs.Fields("IdCotizacion").Value()) +
                                  " (artículo " + vb::Trim(vb::TextOf(rs.Fields("IdArticulo").Value())) + ", " +
                                  e.Description() + ")",
                              forms::vbOKOnly + forms::vbExclamation, FrmConfirmar::kTituloFinalizada);
            }
        });
        if (completa) {
            // Kept apart from the UPDATE that follows, so repeating that one does not store the
            // quotation again.
            pasos.run([&] { rs.Update(); });
            pasos.run([&] {
                std::string sql =
                    "UPDATE v_ma_articulos SET v_ma_articulos.costo = ?, v_ma_articulos.precio1 = ?, DESDETRIGGER = 0, "
                    "usuario = ? WHERE idarticulo = ?";
                // List items count from 1 and were added in record order, so item i belongs to the
                // current row.
                const std::string codigo = LvwActualizar.ListItems().Item(i).SubItems(1);
                // The values follow the order of the question marks. Rounding takes place only
                // here; the two members keep the unrounded results.
                gDB().EjecutaConsultaSQLParam(
                    sql, {vb::Variant(Redondea(costoCotizacion_)), vb::Variant(Redondea(precioCotizacion_)),
                          vb::Variant(gUsuarioLogeado),
                          vb::Variant(suite::gUtil().FormatoCodigo(std::string_view(codigo), 25))});
            });
        }
        // Whole-number division: three quotations show 33, 66 and 100.
        pasos.run([&] { PBActualizando.SetValue(static_cast<double>(i * 100 / LvwActualizar.ListItems().Count())); });
        // Runs for incomplete quotations too; otherwise item i and the current row would no longer
        // match.
        pasos.run([&] { rs.MoveNext(); });
    }
}
