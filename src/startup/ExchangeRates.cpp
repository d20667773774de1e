/*
 * Finds the rate of a currency at a given moment with at most two queries: the row of exactly that
 * time, then the latest earlier one. The date text is parsed first, so an unreadable date never
 * reaches the database. The result starts as the neutral 1 and is replaced only by what LeeTasa
 * returns, so a runtime error on the way leaves 1.
 */
#include "startup/ExchangeRates.h"

#include <optional>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Constants.h"
#include "forms/Host.h"
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/ErrorDialog.h"

namespace {

constexpr const char* kRutina = "ObtieneCotizacion";
const vb::Currency kNeutra = vb::Currency::fromLong(1);

vb::DateTime Hoy() { return forms::Now().datePart(); }

// The caller's date text: ISO ("2025-12-15 10:30"), SQL Server's compact
// "20251215[ hh:mm[:ss]]", or the workstation's short date and time.
vb::DateTime LeeFecha(const std::string& texto) {
    const std::string t = vb::Trim(texto);
    try {
        return vb::DateTime::fromIso(t);
    } catch (const vb::RuntimeError&) {
    }
    // Holds for eight or more leading digits; text made only of digits gives npos, which also
    // passes. "20251215 10:30" is rebuilt as "2025-12-15 10:30".
    if (t.size() >= 8 && t.find_first_not_of("0123456789") >= 8) {
        try {
            return vb::DateTime::fromIso(t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) + t.substr(8));
        } catch (const vb::RuntimeError&) {
        }
    }
    // The workstation's format comes last, after the two forms that do not depend on the locale.
    if (auto fecha = vb::ReadDateText(t, vb::Locale::current())) return *fecha;
    throw vb::RuntimeError(vb::err::TypeMismatch, "Fecha de cotización no válida: " + t, kRutina);
}

void Informa(const vb::RuntimeError& error) {
    // The box only informs, with a single OK button, so its answer is dropped.
    ManejoErrores(error, vb::Variant(forms::vbOKOnly | forms::vbExclamation), std::string(kRutina));
}

// The rate column's value; Null or a failed read is reported and gives 1.
vb::Currency LeeTasa(ado::Recordset& rs, const std::string& columna) {
    try {
        const vb::Variant valor = rs(columna).Value();
        if (valor.isNull() || valor.isEmpty()) {
            // Thrown only to reach the handler below, so that a missing value and a failed
            // conversion are reported the same way.
            throw vb::RuntimeError(vb::err::InvalidUseOfNull, "Cotización sin valor en " + columna, kRutina);
        }
        return valor.toCurrency();
    } catch (const vb::RuntimeError& e) {
        Informa(e);
        return kNeutra;
    }
}

// 1..5 for a code that names a rate column; nullopt for any other.
std::optional<int> NumeroMoneda(const std::string& codigo) {
    if (!vb::IsNumeric(vb::Variant(codigo))) return std::nullopt;
    // Compared as a double without rounding, so a code such as 2.5 matches no column.
    const double n = vb::Val(codigo);
    for (int i = 1; i <= 5; ++i) {
        if (n == i) return i;
    }
    return std::nullopt;
}

// State is tested first because the position of a closed recordset cannot be read.
bool TieneFila(ado::Recordset& rs) { return rs.State() != 0 && !rs.Bof() && !rs.Eof(); }

}  // namespace

vb::Currency ObtieneCotizacion(std::string& Moneda, std::string& FechaHora) {
    Moneda = vb::Trim(Moneda);
    if (Moneda.empty()) return kNeutra;
    // This date has no time part, so it matches a quotation stored at midnight today, or else the
    // latest one from before today.
    if (vb::Trim(FechaHora).empty()) FechaHora = vb::DateText(Hoy(), vb::Locale::current());

    vb::DateTime fecha;
    try {
        fecha = LeeFecha(FechaHora);
    } catch (const vb::RuntimeError& e) {
        Informa(e);
        return kNeutra;
    }

    DB_Dll& db = gDB();
    ado::Recordset rs;
    vb::Currency tasa = kNeutra;
    try {
        std::string sql = "select * from ta_cotizacion  with(nolock)  where fecha_hora = ?";
        db.AbrirRecordsetParam(sql, {vb::Variant(fecha)}, rs, nullptr, 0, 1, -1, true);
        if (TieneFila(rs)) {
            static const char* const kColumnas[] = {"Moneda2", "moneda3", "moneda4", "moneda5"};
            for (int i = 0; i < 4; ++i) {
                // The code is compared as text: index 0 answers to "2" and index 3 to "5".
                if (Moneda == std::to_string(i + 2)) tasa = LeeTasa(rs, kColumnas[i]);
            }
        } else {
            sql = "select top 1 * from ta_cotizacion  with(nolock)  where fecha_hora < ? order by fecha_hora desc";
            db.AbrirRecordsetParam(sql, {vb::Variant(fecha)}, rs, nullptr, 0, 1, -1, true);
            if (TieneFila(rs)) {
                if (const auto n = NumeroMoneda(Moneda)) {
                    tasa = LeeTasa(rs, "Moneda" + std::to_string(*n));
                } else {
                    Informa(vb::RuntimeError(vb::err::InvalidProcedureCall, "Moneda sin cotización: " + Moneda,
                                             kRutina));
                }
            }
        }
    } catch (const vb::RuntimeError&) {
        // The database class has already reported a statement it could not run.
    }
    try {
        // Also runs after a failed query. An error while closing must not discard a rate already
        // found.
        db.CierraRecordset(rs);
    } catch (const vb::RuntimeError&) {
    }
    return tasa;
}
