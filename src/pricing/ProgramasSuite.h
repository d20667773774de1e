#pragma once
// The suite's programs that change how the pricing class works, recognised
// by the running executable's name without regard to case.

#include <string>

namespace pricing {

// The purchases program: no final prices, VAT rates kept for exempt companies.
bool EsProgramaCompras(const std::string& exe);
// The two point-of-sale programs: always final prices.
bool EsProgramaPuntoDeVenta(const std::string& exe);
// The article-master and data-sheet editing programs, which never price an
// article at its master offer class.
bool EsProgramaSinOfertaMaestro(const std::string& exe);

}  // namespace pricing
