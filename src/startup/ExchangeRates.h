#pragma once
// Exchange rates of the suite's currencies (codes 1 to 5) from the quotation
// table TA_COTIZACION: one row per quotation time with a rate column per
// currency.

#include <string>

#include "runtime/Currency.h"

// The rate of the currency at the date and time. The code is trimmed in the
// caller's variable; a blank date becomes today's date (short date text) in
// the caller's variable. An empty code gives 1.
//   a quotation at exactly that time: Moneda2..moneda5 for "2".."5", 1 for
//   any other code ("1" included);
//   otherwise the latest earlier quotation: Moneda1..moneda5 for 1..5; 1
//   when there is none.
// A code that no rate column belongs to (on an earlier quotation), a rate
// that cannot be read (Null) and a date text that is no date are reported
// through ManejoErrores under "ObtieneCotizacion" and give the neutral rate
// 1, never 0. Nothing raises to the caller.
vb::Currency ObtieneCotizacion(std::string& Moneda, std::string& FechaHora);
