#pragma once
// The suite's other programs that the shared routines recognise by the
// running executable's name (suite::App::EXEName(), compared without regard
// to case). The names are those of the suite's installation.

#include <string>

// The ten sales-side programs: sales with its counter and restaurant-order
// variants, point-of-sale sales, quotations, work orders, deferred delivery
// and automatic invoicing. They use the sales decimals.
bool EsProgramaDeVentas(const std::string& exe);
// The sales and invoicing programs that refuse an article of another
// business unit.
bool EsProgramaDeFacturacion(const std::string& exe);
// The article-master programs: a typed code is taken as it stands there.
bool EsProgramaMaestroArticulos(const std::string& exe);
