#pragma once
// The SELECT statement that lists the documents of one type in the voucher
// lookup dialog: chosen from the type, the pending and transport marks, the
// caller's condition, the operator's box condition and five DATOS settings.
// Every value that does not come from the calling program's own code (the
// type code, the box pattern, the date limit) is bound to a "?" placeholder.

#include <functional>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Variant.h"

namespace comprobantes {

// The settings the search reads (DATOS group); a missing key reads as off.
struct AjustesBusqueda {
    bool UsaRemitoContado = false;
    bool EntregaParcialRemito = false;
    bool FacturaNPPreparadas = false;
    long VigenciaPresupuestos = 0;  // days; 0 or less: no limit
    bool NPSinAprobarNo = false;    // NPSinAprobar is "NO": only approved quotations
};

// Reads the settings through Cfg.
AjustesBusqueda LeeAjustesBusqueda();

// The operator's box condition: NOMBRE or IDCOMPROBANTE LIKE a pattern.
struct CondicionCaja {
    std::string Columna;  // "" when no box counts
    std::string Patron;   // "%" + trimmed text + "%"
    bool Presente() const { return !Columna.empty(); }
};

struct Busqueda {
    std::string TC;  // the bare type ("RM" for a transport search)
    bool Pendientes = false;
    bool Transporte = false;
    // The caller's SQL condition. For "OC", "FP" and the transport
    // statement a leading keyword WHERE is removed from it (written back).
    std::string* Filtro = nullptr;
    CondicionCaja Caja;
    AjustesBusqueda Ajustes;
    // The server's date and time; asked only for pending quotations with a
    // validity period.
    std::function<vb::DateTime()> FechaServidor;
};

struct Sentencia {
    std::string Id;  // "A", "B1" ... "M6"
    std::string Texto;
    std::vector<vb::Variant> Valores;
};

Sentencia ArmaSentencia(const Busqueda& b);

// A caller condition that begins with the keyword WHERE (a whole word, after
// trimming, in any case) without it; any other text trimmed and unchanged.
std::string QuitaWhereInicial(const std::string& filtro);

}  // namespace comprobantes
