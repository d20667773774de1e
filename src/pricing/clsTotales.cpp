#include "pricing/clsTotales.h"

#include "pricing/FrmMvVentasTotales.h"

clsTotales::clsTotales() = default;
clsTotales::~clsTotales() = default;

FrmMvVentasTotales& clsTotales::VentanaTotales() {
    if (!FrmMvVTotales) FrmMvVTotales = std::make_unique<FrmMvVentasTotales>();
    return *FrmMvVTotales;
}

vb::Currency clsTotales::ImporteLista(const std::string& idLista, int16_t& ClasePR, const std::string& CodArticulo) {
    OpcionesImporteLista opciones;
    return ImporteLista(idLista, ClasePR, CodArticulo, opciones);
}

vb::Currency clsTotales::ImporteLista(const std::string&, int16_t&, const std::string&, OpcionesImporteLista&) {
    return {};
}
