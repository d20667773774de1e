#pragma once
// Whether an account exists in MA_CUENTAS, by its code or its optional code.

#include "ado/Connection.h"

#include <string>

// True when a row of MA_CUENTAS has `Codigo` as its Codigo or (fallback) as
// its CodigoOpcional; the text is compared exactly as passed (no trimming,
// no alignment). `PorCodigoOpcional` true tries CodigoOpcional first.
// `RsCuenta` (created when null) is left on the found row, or without rows.
// A match on the first lookup, or on the CodigoOpcional fallback, brings the
// account's Codigo back in `Codigo`; the fallback also sets
// `PorCodigoOpcional`. Statements pass through the synonym substitution of
// restricted users. Run-time errors go to ManejoErrores under "ExisteCuenta":
// retry repeats, ignore goes on, anything else returns false.
bool ExisteCuenta(std::string& Codigo, ado::RecordsetPtr& RsCuenta, bool SoloLectura, bool& PorCodigoOpcional);
