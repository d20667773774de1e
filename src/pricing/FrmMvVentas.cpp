/*
 * Keeps one sales window for the whole program, built on first request, and lays out its controls;
 * the document procedures and the serial-port event do nothing.
 */
#include "pricing/FrmMvVentas.h"

#include <memory>

namespace {

// Sole owner of the window; the accessors below all go through it.
std::unique_ptr<FrmMvVentas>& Unica() {
    static std::unique_ptr<FrmMvVentas> ventana;
    return ventana;
}

}  // namespace

MSComm::MSComm(forms::Form& form, std::string name, int index) : forms::Control(form, std::move(name), index, "MSComm", 0) {}

FrmMvVentas::FrmMvVentas() : forms::Form("FrmMvVentas") {
    SetCaption("Form1");
    Move(0, 0, 9600, 6600);

    //                       Left   Top  Width Height
    Place(tbarimp,        {     0,    0, 9480,  630, ""});
    Place(MSFlexGrid1,    {   120,  720, 9240, 2400, ""});
    Place(MSFlexGrid3,    {   120, 3240, 9240, 2400, ""});
    Place(MSComm1,        {   120, 5760,  480,  480, ""});
}

FrmMvVentas& FrmMvVentas::Instancia() {
    if (!Unica()) Unica() = std::make_unique<FrmMvVentas>();
    return *Unica();
}

// Never creates the window, unlike Instancia.
FrmMvVentas* FrmMvVentas::InstanciaCreada() { return Unica().get(); }

// References obtained earlier from Instancia dangle after this; with no window it does nothing.
void FrmMvVentas::LiberaInstancia() { Unica().reset(); }

void FrmMvVentas::AgregoRegargo(vb::Currency) {}
void FrmMvVentas::AnulacionCompleta(const std::string&, const std::string&, const std::string&, const std::string&) {}
void FrmMvVentas::ObtieneBorrador() {}
void FrmMvVentas::MSComm1_OnComm() {}
