// Draft prices of a list run: in a retail installation that keeps draft
// prices, the new prices of a list row go to its row of
// V_MA_PRECIOS_BORRADOR (one per article, list type and list) and the list
// row keeps its prices.

#include <string>

#include "database/DB_Dll.h"
#include "price_variation/frm_v_VastreloCorrida.h"
#include "runtime/Strings.h"
#include "startup/Globals.h"
#include "startup/Settings.h"
#include "suite/Suite.h"

namespace vastrelo_detalle {
// Builds and stores the draft of one list row. CalculaBorrador fills f.borrador with column and
// value pairs: the list row's present prices first, then the new destination price and, where one
// is worked out, the new markup. GrabaBorrador turns those same pairs into an update or an insert,
// so it must run after CalculaBorrador on the same row. The pairs' names go into the SQL text as
// column names, while their values travel as parameters.
vb::Currency Importe(ado::Recordset& rs, const std::string& columna);
bool Marca(ado::Recordset& rs, const std::string& columna);
vb::Currency Markup(ado::Recordset& rs, const std::string& columna);
vb::Currency Tasa(ado::Recordset& rs, const std::string& columna);
}  // namespace vastrelo_detalle

using namespace vastrelo_detalle;

void frm_v_Vastrelo::CalculaBorrador(Corrida& c, Fila& f) {
    ado::Recordset& rs = f.Datos(c);
    const std::string condicionLista =
        "IDLISTA = " + gDB().SQLValue(c.idLista, "'") + " AND TIPOLISTA = " + gDB().SQLValue(mTipoLista, "'");
    // The cost comes from the article master, not from the list row, and is the base for the
    // markups below unless the run changes the cost itself.
    const vb::Currency costo = suite::gUtil().ConvierteAMoneda(
        gDB().DatosTabla("V_MA_ARTICULOS", f.id, "COSTO", "IDARTICULO", 8, "", true, false));
    const vb::Variant nombre = gDB().DatosTabla("V_MA_PRECIOSCAB", c.idLista, "NOMBRE", "IDLISTA", 8, condicionLista,
                                                true, false);

    CambiosFila& b = f.borrador;
    b.emplace_back("IdLista", vb::Variant(c.idLista));
    b.emplace_back("Nombre", nombre);
    b.emplace_back("IdArticulo", vb::Variant(f.id));
    b.emplace_back("Costo", vb::Variant(costo));
    // All eight prices are copied before any change, so the draft also carries the classes this
    // run does not touch.
    for (int i = 1; i <= 8; ++i) {
        const std::string columna = "Precio" + std::to_string(i);
        b.emplace_back(columna, rs.Fields(columna).Value());
    }
    // Replaces a column already in the draft, ignoring case, and appends it otherwise. This keeps
    // one pair per column; a plain append would name the destination price twice in the SQL.
    auto pon = [&](const std::string& columna, const vb::Variant& valor) {
        for (auto& [nombreColumna, v] : b)
            if (vb::EqualsNoCase(nombreColumna, columna)) {
                v = valor;
                return;
            }
        b.emplace_back(columna, valor);
    };

    // A copy, because the arithmetic pads the id it receives in place and f.id must stay as it is
    // for the key.
    std::string id = f.id;
    const bool conIva = Marca(rs, "ConIva");
    vb::Currency u;
    // Stays false when no branch works out a markup; Utilidad is then left out of the pairs, and
    // an update keeps the value the draft row has.
    bool escribeUtilidad = false;
    if (c.modo == Modo::Markup) {
        vb::Currency utilidad = Markup(rs, "Utilidad");
        const vb::Currency p =
            CalculaAumentoSegunMarkup(id, costo, Importe(rs, c.destino), utilidad, conIva, c.valor, u);
        // Only the price is rounded here; u keeps the markup with the points added, as it was
        // before rounding.
        pon(c.destino, vb::Variant(RedondeoPrecio(p)));
        escribeUtilidad = true;
    } else {
        vb::Currency iva = Tasa(f.maestro, "TasaIVA");
        const vb::Currency p = CalculaAumento(Importe(rs, c.origen), c.valor, c.origen, c.destino, iva, conIva,
                                              Marca(f.maestro, "Exento"), "");
        // Rounded before the markup is worked out, so that Utilidad matches the price the draft
        // stores.
        const vb::Currency nuevo = RedondeoPrecio(p);
        pon(c.destino, vb::Variant(nuevo));
        const vb::Currency utilidadLista = rs.Fields("Utilidad").Value().toCurrency();
        if (EsClaseVenta(c.destino)) {
            u = CalPorcUtilidad(id, costo, utilidadLista, nuevo, true, conIva);
            escribeUtilidad = true;
        } else if (vb::EqualsNoCase(c.destino, "Costo")) {
            // A new cost leaves the sale price alone but changes its markup, so the markup is
            // taken from the configured sale class over the new cost. A setting of 3 reads
            // Precio3; anything but a whole number from 1 to 8 leaves the markup out.
            const double clase = NumeroInicialConfiguracion(mClasePrecioVenta);
            if (clase >= 1 && clase <= 8 && clase == static_cast<int>(clase)) {
                const std::string venta = "Precio" + std::to_string(static_cast<int>(clase));
                u = CalPorcUtilidad(id, nuevo, utilidadLista, Importe(rs, venta), true, conIva);
                escribeUtilidad = true;
            }
        }
    }
    if (escribeUtilidad) pon("Utilidad", vb::Variant(u));
    pon("FhOfertaDesde", rs.Fields("FhOfertaDesde").Value());
    pon("FhOfertaHasta", rs.Fields("FhOfertaHasta").Value());
    pon("DescripcionArticulo", rs.Fields("DescripcionArticulo").Value());
    pon("DesdeTrigger", vb::Variant(false));
    pon("TipoLista", vb::Variant(mTipoLista));
    pon("Usuario", vb::Variant(gUsuarioLogeado));
}

void frm_v_Vastrelo::GrabaBorrador(Corrida& c, Fila& f) {
    const ValoresSQL clave = {vb::Variant(f.id), vb::Variant(mTipoLista), vb::Variant(c.idLista)};
    const std::string dondeClave = " WHERE IdArticulo = ? AND TipoLista = ? AND IdLista = ?";
    auto existe = gDB().gCnn.Execute(gDB().ORACLE_Dicc("SELECT COUNT(*) AS n FROM V_MA_PRECIOS_BORRADOR" + dondeClave),
                                     clave);
    // A missing, closed or empty result counts as no draft row and leads to the insert.
    const bool hayFila = existe && existe->State() == ado::adStateOpen && !existe->Eof() &&
                         existe->Fields(0L).Value().toLongLong() > 0;

    ValoresSQL valores;
    std::string sql;
    if (hayFila) {
        sql = "UPDATE V_MA_PRECIOS_BORRADOR SET ";
        // Each value is pushed in the same pass that writes its question mark, which keeps
        // parameters and columns in step. The key columns are among the pairs, but they are set to
        // the values the row was found by.
        for (size_t i = 0; i < f.borrador.size(); ++i) {
            sql += (i ? ", " : "") + f.borrador[i].first + " = ?";
            valores.push_back(f.borrador[i].second);
        }
        sql += dondeClave;
        // The key's three values go last, because the question marks of the WHERE come after those
        // of the SET.
        valores.insert(valores.end(), clave.begin(), clave.end());
    } else {
        // Names and marks grow together: two pairs a and b give "(a, b) VALUES (?, ?)".
        std::string columnas, marcas;
        for (size_t i = 0; i < f.borrador.size(); ++i) {
            columnas += (i ? ", " : "") + f.borrador[i].first;
            marcas += i ? ", ?" : "?";
            valores.push_back(f.borrador[i].second);
        }
        sql = "INSERT INTO V_MA_PRECIOS_BORRADOR (" + columnas + ") VALUES (" + marcas + ")";
    }
    gDB().gCnn.Execute(gDB().ORACLE_Dicc(sql), valores);
}
