#pragma once
// The suite's sales window as this program carries it: its interface only.
// The pricing class reads and blanks rows of its concepts grid MSFlexGrid3
// through the program-wide instance; its procedures and its serial-port
// event have nothing to do here.

#include <string>

#include "forms/Form.h"
#include "runtime/Currency.h"

// The serial-port control of the sales window (a fiscal printer or a scale
// in the suite's full sales program). Invisible at run time.
class MSComm : public forms::Control {
public:
    MSComm(forms::Form& form, std::string name, int index = -1);
};

class FrmMvVentas : public forms::Form {
public:
    FrmMvVentas();

    // The program-wide instance, created on first use.
    static FrmMvVentas& Instancia();
    // The instance when it has been created, else nullptr.
    static FrmMvVentas* InstanciaCreada();
    // Destroys the instance, so the next use creates a new one (tests).
    static void LiberaInstancia();

    forms::Toolbar& tbarimp = New<forms::Toolbar>("tbarimp");
    forms::FlexGrid& MSFlexGrid1 = New<forms::FlexGrid>("MSFlexGrid1");
    forms::FlexGrid& MSFlexGrid3 = New<forms::FlexGrid>("MSFlexGrid3");
    MSComm& MSComm1 = New<MSComm>("MSComm1");

    void AgregoRegargo(vb::Currency cualquierimporte);
    void AnulacionCompleta(const std::string& TC, const std::string& Sucursal, const std::string& Numero,
                           const std::string& letra);
    void ObtieneBorrador();

    void MSComm1_OnComm();
};
