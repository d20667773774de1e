// Cost correction from the supplier list: after a retail installation's run
// stores an article of the master, its cost is worked out again from the
// supplier-list price column and written into the master and its sale lists.
// Runs inside the caller's transaction of the row; every error reaches the
// caller, so a failing correction undoes the row as a whole.

#include <string>

#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "startup/Clock.h"
#include "startup/Formatting.h"
#include "startup/Globals.h"
#include "startup/ServerServices.h"
#include "suite/Suite.h"

namespace {

// A percentage or price whose Null counts as 0.
vb::Currency ONulo(ado::Recordset& rs, const std::string& columna) {
    const vb::Variant v = rs.Fields(columna).Value();
    return v.isNull() ? vb::Currency() : v.toCurrency();
}

// A value that must be there: Null raises error 94.
vb::Currency Requerido(ado::Recordset& rs, const std::string& columna) {
    return rs.Fields(columna).Value().toCurrency();
}

// True when today falls inside the article's discount dates, both ends included, or when both
// fields are blank texts, which means no limit. A single date is not enough.
bool VentanaDescuentos(ado::Recordset& rs) {
    const vb::Variant desde = rs.Fields("FhDtoDesde").Value();
    const vb::Variant hasta = rs.Fields("FhDtoHasta").Value();
    if (vb::IsDate(desde) && vb::IsDate(hasta)) {
        // Today goes without its time, so an end date stored at midnight still counts on its last
        // day.
        const vb::DateTime hoy = Ahora().datePart();
        const vb::DateTime d = desde.toDate();
        const vb::DateTime h = hasta.toDate();
        return h >= d && d <= hoy && h >= hoy;
    }
    return desde.isText() && hasta.isText() && vb::Trim(desde.toString()).empty() &&
           vb::Trim(hasta.toString()).empty();
}

// Runs on gCnn, the connection the row's transaction was opened on, so these updates commit or
// roll back with the row.
void Ejecuta(const std::string& sql, const ValoresSQL& valores) {
    gDB().gCnn.Execute(gDB().ORACLE_Dicc(sql), valores);
}

}  // namespace

// GrabaFila calls this after the row's UPDATE and before it reads COSTO back, so NotaInsumo
// compares the corrected cost. The cost is the list price less taxes, then discounts and
// surcharges one upon another, plus PRECIO2 and PRECIO3, rounded once at the end.
void frm_v_Vastrelo::CorrigeCosto(const std::string& idArt) {
    ado::Recordset art;
    std::string sql = "Select * from v_ma_articulos where idarticulo  = " + gDB().SQLValue(idArt, "'");
    gDB().AbrirRecordset(sql, art, nullptr, 0, 1);
    forms::DoEvents();
    // A missing article raises an error instead of returning, so the row is not committed with an
    // uncorrected cost.
    if (art.State() != ado::adStateOpen || art.Eof()) vb::Raise(vb::err::NoCurrentRecord);

    const bool ventana = VentanaDescuentos(art);
    const int16_t k = vb::Variant(mClasePrecioListaProv).toInteger();
    if (k < 0 || k > 8) vb::Raise(vb::err::SubscriptOutOfRange);
    const vb::Currency precio1 = Requerido(art, "PRECIO1");
    // Classes 0 and 1 both mean PRECIO1. A Null PRECIO1 fails for every class because it is read
    // first, while a Null in another class counts as 0.
    const vb::Currency lista = k <= 1 ? precio1 : ONulo(art, "PRECIO" + std::to_string(k));
    const vb::Currency impuestos = Requerido(art, "Impuestos");
    const vb::Currency seguro = Requerido(art, "PorcSeguro");

    vb::Currency c = lista - impuestos;
    // Each percentage works on the running amount, not on the list price: 100 with discounts of 10
    // and 5 gives 90, then 85.5, not 85. Null, zero and negative percentages change nothing.
    auto aplica = [&](const std::string& columna, int signo) {
        const vb::Currency porcentaje = ONulo(art, columna);
        if (porcentaje > vb::Currency()) {
            const vb::Currency parte = vb::Currency::fromDouble((c * porcentaje).toDouble() / 100);
            c = signo < 0 ? c - parte : c + parte;
        }
    };
    for (const char* d : {"Dto1", "Dto2", "Dto3"}) aplica(d, -1);
    if (ventana)
        for (const char* d : {"Dto4", "Dto5", "Dto6"}) aplica(d, -1);
    for (const char* d : {"Dto7", "Dto8", "Dto9"}) aplica(d, -1);
    // Surcharges apply to the discounted amount: 85.5 with 10 becomes 94.05.
    for (const char* r : {"Rec1", "Rec2", "Rec3"}) aplica(r, +1);

    const vb::Variant decimales(TxtRedondeo.Text());
    auto redondea = [&](const std::string& texto) {
        return suite::gUtil().ConvierteAMoneda(FmtMoneda(texto, decimales, 0, 0));
    };
    // The stored PRECIO3 stays when PorcSeguro is 0. Otherwise it is replaced by that percentage
    // of c, before PRECIO2 is added: 2 percent of 94.05 is 1.881, then rounded.
    vb::Currency precio3 = ONulo(art, "PRECIO3");
    if (seguro != vb::Currency())
        precio3 = redondea(vb::DoubleText((c * seguro).toDouble() / 100, vb::Locale::current()));
    const vb::Currency nuevo = RedondeaImporte(c + ONulo(art, "PRECIO2") + precio3, decimales);
    // Taken before the recset closes, since the statements below are all keyed by it.
    const vb::Variant id = art.Fields("IdArticulo").Value();
    gDB().CierraRecordset(art);

    Ejecuta("UPDATE V_MA_ARTICULOS SET DESDETRIGGER = 1, COSTO = ?, PRECIO3 = ?, FHULTIMOCOSTO = ?, usuario = ? "
            "WHERE IDARTICULO = ?",
            {vb::Variant(nuevo), vb::Variant(precio3), vb::Variant(FechaServidor()), vb::Variant(gUsuarioLogeado), id});
    // Must come before the lists are read below: their Costo has to hold the new cost when the
    // sale price is worked out from it.
    Ejecuta("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 1, COSTO = ?, PRECIO3 = ?, usuario = ? "
            "WHERE IDARTICULO = ? AND TIPOLISTA='V'",
            {vb::Variant(nuevo), vb::Variant(precio3), vb::Variant(gUsuarioLogeado), id});

    // Without this setting the lists take the new cost but keep their PRECIO4.
    if (!mRespetarMarkup) return;
    ado::Recordset listas;
    std::string sqlListas = "SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO=" + gDB().SQLValue(id, "'") +
                            " AND TIPOLISTA='V'";
    gDB().AbrirRecordset(sqlListas, listas, nullptr, 0, 1);
    while (listas.State() == ado::adStateOpen && !listas.Eof()) {
        forms::DoEvents();
        std::string idFila = vb::TextOf(listas.Fields("IdArticulo").Value());
        // With false as its fifth argument the call gives the price for a cost and a markup;
        // MarkupYUsuario passes true to get the markup. A Null cost, markup or price raises an
        // error and ends the correction.
        const vb::Currency precio =
            CalPorcUtilidad(idFila, Requerido(listas, "Costo"), Requerido(listas, "Utilidad"),
                            Requerido(listas, "Precio4"), false, listas.Fields("ConIva").Value().toBool());
        // Keyed by list as well, because each list has its own markup and so its own price.
        Ejecuta("UPDATE  V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO4 = ?, usuario = ? "
                "WHERE IDARTICULO = ? AND TIPOLISTA='V' AND IDLISTA = ?",
                {vb::Variant(precio), vb::Variant(gUsuarioLogeado), id, listas.Fields("IdLista").Value()});
        listas.MoveNext();
    }
    gDB().CierraRecordset(listas);
}
