#pragma once
// Unit equivalences of an article (S_TA_EQUIV): the operator and coefficient
// that turn a price per one unit of the article into a price per another.
// Only rows recorded for the article itself are read.

#include <string>

#include "runtime/Currency.h"

// The article's unit in V_MA_ARTICULOS, trimmed; "" when it is Null or
// blank, or when the article has no master row.
std::string ObtieneUnidadArticulo(const std::string& IdArticulo);

// Finds how a price per IdUnidadEquiv (blank: the article's own unit, then
// handed back in IdUnidadEquiv) becomes a price per IdUnidad:
//   a row IdUnidadEquiv -> IdUnidad           "/" its coefficient
//   a row IdUnidad -> IdUnidadEquiv           "*" its coefficient
//   for the kilogram unit (gUnidadKG), rows from both units to the stored
//   unit S (A -> S c1, K -> S c2)             "/" c1 / c2
// Coeficiente starts at 0 and SinUnidad False; a blank unit to convert from
// sets SinUnidad and answers False. Errors go to TratamientoErrores of gDB
// ("IdArticuloTieneEquivalencias").
bool IdArticuloTieneEquivalencias(const std::string& IdArticulo, const std::string& IdUnidad, std::string& Operador,
                                  std::string& IdUnidadEquiv, double& Coeficiente, bool& SinUnidad);

// Valor through the operator: unchanged for a coefficient or value of 0,
// times or divided by the coefficient for "*" or "/" (in floating point,
// back to currency), 0 for any other operator.
vb::Currency AplicaCoeficiente(vb::Currency Valor, const std::string& Operador, double Coeficiente);
