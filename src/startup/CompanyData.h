#pragma once
// The company data that documents print for a business unit. A unit with a
// tax number of its own takes its legal name, tax number and point of sale
// from its row of v_ta_unidadNegocio and the rest from the settings keyed by
// the unit ("..._UN_" + code); every item still empty comes from the
// company-wide settings.

#include <string>

// `UnidadNegocio` is the unit code as stored ("   1"); the seven others are
// results, and one that no step sets keeps the caller's value. Sets
// gCondicionIvaUnidad to the VAT condition found and gCondIvaEmpresa to it as
// a 16-bit integer; a condition that is no number raises (type mismatch)
// after gCondicionIvaUnidad is set. No error handling of its own.
void DatosEmpresaUnidadNegocio(const std::string& UnidadNegocio, std::string& RazonSocial, std::string& Cuit,
                               std::string& InicioActividades, std::string& IngresosBrutos,
                               std::string& CondicionIva, std::string& PuntoVenta, std::string& Domicilio);
