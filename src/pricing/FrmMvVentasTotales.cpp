#include "pricing/FrmMvVentasTotales.h"

FrmMvVentasTotales::FrmMvVentasTotales() : forms::Form("FrmMvVentasTotales") {
    SetCaption("Form1");
}

void FrmMvVentasTotales::CalcularTotales(bool, bool) {}
void FrmMvVentasTotales::InicializaGrids() {}
void FrmMvVentasTotales::MediosPagoDefault() {}
void FrmMvVentasTotales::ObtieneTotales(const vb::Variant&) {}
