// The voucher lookup dialog with the members a caller sets.
#include "DevWindows.h"
#include "vouchers/FrmConsComprobantes.h"

namespace {

const bool registrada = RegistraVentanaDesarrollo(
    {"FrmConsComprobantes", "--TC <tipo, p. ej. FC o RM/PENDIENTES> [--Filtro <condición SQL>]",
     [](const MiembrosDesarrollo& m) -> MiembrosDesarrollo::Salida {
         FrmConsComprobantes f;
         // Without --TC the lookup opens for "FC". Both members are set before Show, which is
         // where the window starts working with them.
         f.TC = m.Valor("TC", "FC");
         f.Filtro = m.Valor("Filtro");
         f.Show(forms::vbModal);
         // Read after the modal Show returns, so these are the values the window left behind.
         return {{"TC", f.TC},
                 {"Filtro", f.Filtro},
                 {"NroComprobante", f.NroComprobante},
                 {"IdComplemento", f.IdComplemento},
                 {"Proveedor", f.Proveedor}};
     }});

}  // namespace
