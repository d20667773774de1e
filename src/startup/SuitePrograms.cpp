/*
 * Tells which group of the suite a program belongs to by looking up its executable name, ignoring
 * case, in fixed lists.
 */
#include "startup/SuitePrograms.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "runtime/Strings.h"

namespace {

template <size_t N>
bool EnLista(const std::array<std::string_view, N>& nombres, const std::string& exe) {
    // The whole name must match, so a name with a path or an extension is not found.
    return std::any_of(nombres.begin(), nombres.end(),
                       [&](std::string_view n) { return vb::EqualsNoCase(n, exe); });
}

// The size must equal the number of names: a larger one would pad the list with empty entries, and
// an empty name would then match.
constexpr std::array<std::string_view, 10> kVentas = {
    "VENTAS",         "VENTASMOSTRADOR", "VENTASCOMANDAS", "TPVVENTAS",       "PRESUPUESTOS",
    "PRESUPUESTOSMOSTRADOR", "ORDENESTRABAJO", "ORDENESTALLER", "ENTREGADIFERIDA", "FACTURACIONAUTOMATICA",
};

// All four names are also in kVentas.
constexpr std::array<std::string_view, 4> kFacturacion = {"VENTAS", "VENTASMOSTRADOR", "TPVVENTAS",
                                                          "FACTURACIONAUTOMATICA"};

constexpr std::array<std::string_view, 2> kMaestroArticulos = {"ARTICULOS", "ARTICULOSTPV"};

}  // namespace

bool EsProgramaDeVentas(const std::string& exe) { return EnLista(kVentas, exe); }
bool EsProgramaDeFacturacion(const std::string& exe) { return EnLista(kFacturacion, exe); }
bool EsProgramaMaestroArticulos(const std::string& exe) { return EnLista(kMaestroArticulos, exe); }
