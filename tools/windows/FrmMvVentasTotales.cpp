// The totals window as the document totalisation fills and shows it, for a
// document of one concept line.
#include <memory>

#include "DevWindows.h"
#include "forms/Form.h"
#include "pricing/FrmMvVentasTotales.h"
#include "pricing/clsTotales.h"
#include "runtime/Variant.h"
#include "startup/Formatting.h"

namespace {

// The window has no handlers of its own: the figures the totalisation hands
// it travel in its members. Opened from here, it also writes the document's
// partial amount into the field bound to it, so the operator sees what the
// document passed.
class TotalesVisibles : public FrmMvVentasTotales {
public:
    void Form_Activate() override { TxtFields(0).SetText(FmtMoneda(pParcial, -1)); }
};

class Conceptos : public forms::Form {
public:
    Conceptos() : forms::Form("Conceptos") {
        MSFlexGrid3.SetCols(8);
        MSFlexGrid3.SetRows(2);
    }
    forms::FlexGrid& MSFlexGrid3 = New<forms::FlexGrid>("MSFlexGrid3");
};

const bool registrada = RegistraVentanaDesarrollo(
    {"FrmMvVentasTotales", "[--Importe <neto de la linea, 100>] [--Letra <A, B o C>] [--CondIVA <condicion del cliente>]",
     [](const MiembrosDesarrollo& m) -> MiembrosDesarrollo::Salida {
         Conceptos documento;
         documento.MSFlexGrid3.SetTextMatrix(1, 0, "1");
         documento.MSFlexGrid3.SetTextMatrix(1, 1, m.Valor("Importe", "100"));
         clsTotales totales;
         totales.Inicializa();
         totales.FrmMvVTotales = std::make_unique<TotalesVisibles>();
         totales.Totalizar(nullptr, nullptr, &documento.MSFlexGrid3, m.Valor("CondIVA", "1"), m.Valor("Letra", "A"));
         return {{"Aceptar", totales.Aceptar ? "True" : "False"},
                 {"mTotal", vb::Variant(totales.mTotal).toString()},
                 {"mNetoGravado", vb::Variant(totales.mNetoGravado).toString()},
                 {"mImporteIVA", vb::Variant(totales.mImporteIVA).toString()}};
     }});

}  // namespace
