/*
 * Decides which special pricing program is running by comparing the executable name, ignoring
 * case, with short fixed lists.
 */
#include "pricing/ProgramasSuite.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "runtime/Strings.h"
#include "startup/SuitePrograms.h"

namespace pricing {

namespace {

template <size_t N>
bool EnLista(const std::array<std::string_view, N>& nombres, const std::string& exe) {
    return std::any_of(nombres.begin(), nombres.end(), [&](std::string_view n) { return vb::EqualsNoCase(n, exe); });
}

// The declared size must equal the number of names: one too many leaves a blank entry, which would
// match an empty executable name.
constexpr std::array<std::string_view, 1> kCompras = {"COMPRAS"};
constexpr std::array<std::string_view, 2> kPuntoDeVenta = {"TPVVENTAS", "TPVTACTIL"};
constexpr std::array<std::string_view, 2> kFichaTecnica = {"FICHATECNICA", "FICHATECNICATPV"};

}  // namespace

bool EsProgramaCompras(const std::string& exe) { return EnLista(kCompras, exe); }
bool EsProgramaPuntoDeVenta(const std::string& exe) { return EnLista(kPuntoDeVenta, exe); }
bool EsProgramaSinOfertaMaestro(const std::string& exe) {
    return EsProgramaMaestroArticulos(exe) || EnLista(kFichaTecnica, exe);
}

}  // namespace pricing
