#include "propagation/RT_ARTICULOS.h"

#include "propagation/FrmConfirmar.h"

void ActualizaCostoCompuestos(FrmConfirmar& /*Frm*/, const std::string& /*IdArticulo*/, const std::string& /*Moneda*/,
                              bool /*MuestraProgreso*/) {}

vb::Currency MinutosAHoras(vb::Currency Minutos, int32_t Segundos) {
    const vb::Currency minutos = Minutos + vb::Currency::fromDouble(Segundos / 60.0);
    return vb::Currency::fromDouble(minutos.toDouble() / 60.0);
}

vb::Currency CalculaPrecioConIva(const std::string&, vb::Currency Costo, vb::Currency, bool) { return Costo; }

void ResetTotalesCompuestos() {}
