#pragma once
// Working state of one Totalizar call (internal to the pricing class): the
// parameters its sub-routines read and the amounts they accumulate. The
// rates of the three slots are single precision, compared exactly.

#include <string>

#include "pricing/clsTotales.h"
#include "runtime/Currency.h"
#include "runtime/ErrorSteps.h"

struct clsTotales::Documento {
    Documento(clsTotales& totales, vb::ErrorSteps& pasos) : t(totales), pasos(pasos) {}

    clsTotales& t;
    vb::ErrorSteps& pasos;

    // Parameters.
    forms::FlexGrid* MSFlexGrid1 = nullptr;
    forms::FlexGrid* MSFlexGrid2 = nullptr;
    forms::FlexGrid* MSFlexGrid3 = nullptr;
    std::string letra;
    bool ExIvaServicios = false;
    bool ExIvaArticulos = false;
    bool ExIvaOtros = false;
    std::string IDPercIB;
    std::string IdPercIVA;
    std::string Sucursal;

    // Amounts.
    vb::Currency Parcial, TotalIVA, TotalIVARec, NetoGravado, NetoNoGravado;
    float Alicuota1 = 0, Alicuota2 = 0, Alicuota3 = 0;
    vb::Currency NetoGravado1, NetoGravado2, NetoGravado3;
    vb::Currency ImporteIVA1, ImporteIVA2, ImporteIVA3;
    vb::Currency ImpuestoInterno, ImpuestoITC;
    vb::Currency PercepcionIB, PercepcionIVA;
    vb::Currency ServiciosSinIVA, RepuestosSinIVA, OtrosSinIVA;
    vb::Currency ImporteIvaServicios, NetoGravadoServicios, NetoNOGravadoServicios;
    vb::Currency ImporteIvaInsumos, NetoGravadoInsumos, NetoNOGravadoInsumos;
    vb::Currency ImporteIvaOtrosC, NetoGravadoOtrosC, NetoNOGravadoOtrosC;
    bool TieneTasaIVADiferencial = false;
    vb::Currency RecargoTarjeta;

    // The document total in its order of addition.
    vb::Currency Total() const {
        return TotalIVA + TotalIVARec + NetoGravado + NetoNoGravado + PercepcionIB + PercepcionIVA + ImpuestoInterno +
               ImpuestoITC;
    }

    void AcumulaServicios();
    void AcumulaArticulos();
    void AcumulaOtrosConceptos();
    void CalculaTotalYPercepciones();

private:
    // Files a taxed line's VAT and net under its rate's slot.
    void AcumulaPorAlicuota(float AlicuotaLinea, vb::Currency IvaLinea, vb::Currency NetoLinea);
    void PercepcionIVADelCliente();
    void PercepcionIBDelCliente();
};
