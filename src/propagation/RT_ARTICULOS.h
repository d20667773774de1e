#pragma once
// Cost roll-up of composed articles: when an article's cost changes, every
// composed article with automatic costing (ActualizaCosto = 1) that lists it
// in V_MA_INSUMOS gets as cost the sum of its components' costs plus the
// labour of its tasks, and then the composed articles built on those, two
// levels in all. With "RespetarMKUP" their sale-list prices follow the new
// cost (in draft rows, replicated at once, with "PreciosArticulosPorBorrador").
// The article-master and list-row updates of the roll-up are not replicated.

#include <cstdint>
#include <string>

#include "runtime/Currency.h"

class FrmConfirmar;
class clsTotales;

// Texts shown to the operator.
inline constexpr const char* kMsgSinEquivalencia = "No tiene equivalencia informada";
inline constexpr const char* kTituloAtencion = "ATENCION";
inline constexpr const char* kMsgCompuestosSinCosto =
    "Los siguientes artículos compuestos conservaron su costo anterior porque un componente no se pudo costear "
    "(el detalle quedó registrado en AUX_ERR): ";

// A run of roll-ups. A composed article with a component that cannot be
// priced (no master row, or no equivalence to the recipe's unit) keeps its
// cost and prices, and the articles built on it are not re-costed from it;
// each such component is logged to AUX_ERR once per run. When the run ends
// the operator is told once which composed articles kept their cost. A run
// opened while another is alive joins it; without one, each top-level
// roll-up is a run of its own. The price variation opens one around its
// hand-over of the changed ingredients.
class CorridaCompuestos {
public:
    CorridaCompuestos();
    ~CorridaCompuestos();
    CorridaCompuestos(const CorridaCompuestos&) = delete;
    CorridaCompuestos& operator=(const CorridaCompuestos&) = delete;

private:
    bool propia_;
};

// Re-costs the composed articles that use IdArticulo (with or without its
// leading blanks). Components are priced in the currency Moneda. With
// MuestraProgreso the window's PBActualizando shows the progress and each
// re-costed article starts the next level. Errors go to the suite's error
// dialog (retry, ignore, leave). When Frm.EnSilencio is set no message box
// stops the roll-up for a component that cannot be priced: it is only logged
// and reported when the run ends.
void ActualizaCostoCompuestos(FrmConfirmar& Frm, const std::string& IdArticulo, const std::string& Moneda,
                              bool MuestraProgreso);

// Hours of Minutos plus Segundos, at four decimals (90 min 30 s: 1.5083).
vb::Currency MinutosAHoras(vb::Currency Minutos, int32_t Segundos);

// Sale price from a cost and a markup percent; with ConIva (and the article
// not exempt) the article's VAT rate, or the setting "piva" when its rate is
// 0, is added. A markup of 0 gives the cost itself.
vb::Currency CalculaPrecioConIva(const std::string& IdArticulo, vb::Currency Costo, vb::Currency Utilidad,
                                 bool ConIva);

// The roll-up's pricing instance, created on first use and kept for the run;
// ResetTotalesCompuestos drops it (tests).
clsTotales& gTotales();
void ResetTotalesCompuestos();
