// The new prices of one row of a run: policy, markup points, percentage on
// the article master and percentage on a price list. Each writes its new
// values into the row's changes; storing them is the run's.

#include <string>

#include "database/DB_Dll.h"
#include "price_variation/frm_v_VastreloCorrida.h"
#include "runtime/Strings.h"
#include "startup/Configuration.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "suite/Suite.h"

namespace vastrelo_detalle {

// Conversions of the row's columns. An amount reads Null as 0; a flag, a
// markup and a rate refuse a Null (a run error).
vb::Currency Importe(ado::Recordset& rs, const std::string& columna) {
    return suite::gUtil().ConvierteAMoneda(suite::gUtil().ValorCampo(rs.Fields(columna)));
}
bool Marca(ado::Recordset& rs, const std::string& columna) {
    return suite::gUtil().ValorCampo(rs.Fields(columna)).toBool();
}
vb::Currency Markup(ado::Recordset& rs, const std::string& columna) {
    return suite::gUtil().ValorCampo(rs.Fields(columna)).toCurrency();
}
vb::Currency Tasa(ado::Recordset& rs, const std::string& columna) { return rs.Fields(columna).Value().toCurrency(); }

}  // namespace vastrelo_detalle

using namespace vastrelo_detalle;

vb::Currency frm_v_Vastrelo::RedondeoPrecio(vb::Currency p) const {
    const int16_t d = vb::Variant(TxtRedondeo.Text()).isNumeric()
                          ? vb::Variant(suite::gUtil().ConvierteADoble(TxtRedondeo.Text())).toInteger()
                          : int16_t(0);
    return RedondeaImporte(p, vb::Variant(d == 0 ? int16_t(-2) : d));
}

bool frm_v_Vastrelo::EsClaseVenta(const std::string& columna) const {
    return vb::EqualsNoCase(columna, "PRECIO" + mClasePrecioVenta);
}

void frm_v_Vastrelo::PreciosPolitica(Corrida& c, Fila& f) {
    for (int i = 1; i <= 8; ++i) {
        vb::Currency iva;
        const vb::Currency p = CalculaAumento(Importe(f.Datos(c), "Costo"), c.coeficientes[i], "", "", iva, true, false, "");
        f.cambios.emplace_back("Precio" + std::to_string(i), vb::Variant(RedondeoPrecio(p)));
    }
}

void frm_v_Vastrelo::PreciosMarkup(Corrida& c, Fila& f) {
    ado::Recordset& rs = f.Datos(c);
    vb::Currency utilidad = Markup(rs, "Utilidad");
    vb::Currency utilidadNueva;
    std::string id = f.id;
    const vb::Currency p = CalculaAumentoSegunMarkup(id, Importe(rs, c.origen), Importe(rs, c.destino), utilidad,
                                                     Marca(rs, "ConIva"), c.valor, utilidadNueva);
    f.cambios.emplace_back(c.destino, vb::Variant(RedondeoPrecio(p)));
    f.cambios.emplace_back("Utilidad", vb::Variant(utilidadNueva));
}

bool frm_v_Vastrelo::PreciosPorcentajeMaestro(Corrida& c, Fila& f) {
    ado::Recordset& rs = f.Datos(c);
    auto conIvaDe = [&](const std::string& columna) {
        bool conIva = c.maestroConIva || (vb::EqualsNoCase(columna, "Precio2") && c.clase2ConIva);
        if (mRetail) conIva = false;
        if (gCondIvaEmpresa == 5) conIva = false;
        return conIva;
    };
    const bool conIva = conIvaDe(c.destino);
    const vb::Variant origen = suite::gUtil().ValorCampo(rs.Fields(c.origen));
    if (!origen.isNumeric()) vb::Raise(vb::err::TypeMismatch);
    if (origen.toDouble() == 0) return false;

    vb::Currency iva = Tasa(f.maestro, "TasaIVA");
    const vb::Currency p = CalculaAumento(Importe(rs, c.origen), c.valor, c.origen, c.destino, iva, conIva,
                                          Marca(f.maestro, "Exento"), "V_MA_ARTICULOS");
    const vb::Currency nuevo = RedondeoPrecio(p);
    f.cambios.emplace_back(c.destino, vb::Variant(nuevo));
    MarkupYUsuario(c, f, nuevo, conIvaDe("Precio" + mClasePrecioVenta));
    return true;
}

void frm_v_Vastrelo::PreciosPorcentajeLista(Corrida& c, Fila& f) {
    ado::Recordset& rs = f.Datos(c);
    const bool conIva = Marca(rs, "ConIva");
    vb::Currency iva = Tasa(f.maestro, "TasaIVA");
    const vb::Currency p = CalculaAumento(Importe(rs, c.origen), c.valor, c.origen, c.destino, iva, conIva,
                                          Marca(f.maestro, "Exento"), "");
    const vb::Currency nuevo = RedondeoPrecio(p);
    f.cambios.emplace_back(c.destino, vb::Variant(nuevo));
    MarkupYUsuario(c, f, nuevo, conIva);
}

// The markup is rewritten when the destination is the cost or the sale
// price class; it is always the markup of the sale class over the cost, so
// a new cost is measured against the stored sale price.
void frm_v_Vastrelo::MarkupYUsuario(Corrida& c, Fila& f, vb::Currency nuevoDestino, bool conIvaVenta) {
    ado::Recordset& rs = f.Datos(c);
    // The article's VAT data come from its master row, read for this row.
    ado::Recordset& maestro = f.maestro;
    if (EsClaseVenta(c.destino)) {
        const vb::Currency u = CalPorcUtilidad(maestro, Importe(rs, "Costo"), Importe(rs, "Utilidad"), nuevoDestino,
                                               true, c.lista ? Marca(rs, "ConIva") : conIvaVenta);
        f.cambios.emplace_back("Utilidad", vb::Variant(u));
    } else if (vb::EqualsNoCase(c.destino, "Costo")) {
        const double clase = NumeroInicialConfiguracion(mClasePrecioVenta);
        if (clase >= 1 && clase <= 8 && clase == static_cast<int>(clase)) {
            const std::string venta = "Precio" + std::to_string(static_cast<int>(clase));
            const vb::Currency u = CalPorcUtilidad(maestro, nuevoDestino, Importe(rs, "Utilidad"), Importe(rs, venta),
                                                   true, conIvaVenta);
            f.cambios.emplace_back("Utilidad", vb::Variant(u));
        }
    }
    f.cambios.emplace_back("Usuario", vb::Variant(gUsuarioLogeado));
}
