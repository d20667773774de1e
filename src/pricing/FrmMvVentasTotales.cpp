/*
 * Builds the two-tab totals dialog and finds entry fields by the column they are bound to. The
 * constructor places the controls first, inside their tab page or frame, and then sets alignment,
 * length limits, locking and visibility. The calculation methods are empty, so figures reach the
 * public members only from outside. Nothing here copies those members into the boxes either.
 */
#include "pricing/FrmMvVentasTotales.h"

#include "runtime/Strings.h"

namespace {

constexpr int kDerecha = 1;      // right-aligned text
constexpr int kAnchoTotales = 10;

}  // namespace

FrmMvVentasTotales::FrmMvVentasTotales() : forms::Form("FrmMvVentasTotales") {
    SetCaption("Form1");
    SetBorderStyle(forms::vbFixedDialog);
    SetStartUpPosition(2);
    Move(0, 0, 6210, 5325);

    // Pages count from 0; the last number in the rows placed on SSTab1 is this page index.
    SSTab1.SetTabs(2);
    SSTab1.SetTabCaption(0, "Totales");
    SSTab1.SetTabCaption(1, "Medios de Pago");

    //                            Left   Top  Width Height  Caption / Text                   TabIndex  Container
    Place(SSTab1,              {  120,  120, 5880, 4080, "",                                      0});
    // For control arrays the number after the name is the element index, here TxtFields(0). The
    // row ends with tab index 1 and page 0 of SSTab1.
    Place(TxtFields, 0,        { 3600,  510, 1560,  315, "0.00",                                  1, &SSTab1, 0});
    Place(FrmTotales,          {  240,  960, 5400, 2700, "TOTALES",                              -1, &SSTab1, 0});
    // Positions of controls inside a frame are relative to that frame, so moving FrmTotales
    // carries its labels and boxes along.
    Place(LblTitulo, 0,        {  120,  300, 3240,  285, "Comprobantes                      ",  -1, &FrmTotales});
    Place(TxtTot_Debitos,      { 3360,  270, 1560,  315, "",                                      2, &FrmTotales});
    Place(LblTitulo, 1,        {  120,  690, 3240,  285, "Total Medios de Pago       ",         -1, &FrmTotales});
    Place(TxtTot_Cobrado,      { 3360,  660, 1560,  315, "",                                      3, &FrmTotales});
    Place(LblTitulo, 2,        {  120, 1080, 3240,  285, "Anticipos/N.Creditos Aplicados",      -1, &FrmTotales});
    Place(TxtTot_Creditos,     { 3360, 1050, 1560,  315, "",                                      4, &FrmTotales});
    Place(LblTitulo, 3,        {  120, 1470, 3240,  285, "Importe Descuentos Otorgados",        -1, &FrmTotales});
    Place(TxtTot_Descuentos,   { 3360, 1440, 1560,  315, "",                                      5, &FrmTotales});
    Place(LblTitulo, 4,        {  120, 1860, 3240,  285, "Anticipo a Generar",                  -1, &FrmTotales});
    Place(TxtAnticipo,         { 3360, 1830, 1560,  315, "",                                      6, &FrmTotales});
    Place(LblTitulo, 5,        {  120, 2250, 3240,  285, "Importe Recargo ",                    -1, &FrmTotales});
    Place(TxtImporteRecargo,   { 3360, 2220, 1560,  315, "",                                      7, &FrmTotales});
    // Sits on page 1 and is hidden at the end of the constructor, which takes the three
    // withholding boxes inside it out of sight as well.
    Place(Frame2,              {  240, 3720, 5400,  360, "FRAME OCULTO",                         -1, &SSTab1, 1});
    Place(LblTitulo, 6,        {  120,  240, 2400,  285, "Retención de Ganancias",              -1, &Frame2});
    Place(TxtTot_RetGan2,      { 3360,  210, 1560,  315, "",                                     -1, &Frame2});
    Place(LblTitulo, 7,        {  120,  630, 2400,  285, "Retención de Ing.Brutos",             -1, &Frame2});
    Place(TxtTot_RetIB2,       { 3360,  600, 1560,  315, "",                                     -1, &Frame2});
    Place(LblTitulo, 8,        {  120, 1020, 2400,  285, "Retencion de IVA",                    -1, &Frame2});
    Place(TxtTot_RetIVA2,      { 3360,  990, 1560,  315, "",                                     -1, &Frame2});
    Place(ChkImprimeCobranza,  {  120, 4320, 2400,  315, "&Imprimir Recibo",                      8});
    Place(ChkNoPasarACosto,    {  120, 4680, 4200,  315, "** sin uso aqui ** No trasladar el Dto Total a Costos", 9});
    Place(CmdAceptar,          { 4320, 4320, 1680,  495, "[F2]  Aceptar",                        10});

    // Entry field bound to its column.
    TxtFields(0).SetDataField("Parcial");
    TxtFields(0).SetAlignment(kDerecha);
    // Locked text can still be selected and copied, and code can still change it.
    TxtFields(0).SetLocked(true);

    // Totals: right-aligned, ten characters at most; only the discounts can be typed.
    for (forms::TextBox* caja : {&TxtTot_Debitos, &TxtTot_Cobrado, &TxtTot_Creditos, &TxtTot_Descuentos, &TxtAnticipo,
                                 &TxtImporteRecargo, &TxtTot_RetGan2, &TxtTot_RetIB2, &TxtTot_RetIVA2}) {
        caja->SetAlignment(kDerecha);
        // Ten characters include the decimal point: 1234567.89 just fits, 12345678.90 does not.
        caja->SetMaxLength(kAnchoTotales);
    }
    // TxtTot_Descuentos is left out so that it stays editable. The three withholding boxes are not
    // locked either, but they are out of reach inside the hidden Frame2.
    for (forms::TextBox* caja : {&TxtTot_Debitos, &TxtTot_Cobrado, &TxtTot_Creditos, &TxtAnticipo, &TxtImporteRecargo}) {
        caja->SetLocked(true);
    }
    // Disabled on top of being locked, so it cannot take the focus either.
    TxtImporteRecargo.SetEnabled(false);

    // Hidden parts.
    Frame2.SetVisible(false);
    ChkNoPasarACosto.SetVisible(false);
    ChkNoPasarACosto.SetToolTipText("No trasladar el descuento total a los costos");
}

// Scans the control array and returns the first box whose data field matches, so with duplicate
// bindings the later ones are never found. Only element 0 is bound by the constructor: "PARCIAL"
// finds it. The form keeps ownership of the box, and callers must test for nullptr.
forms::TextBox* FrmMvVentasTotales::Campo(const std::string& campo) const {
    for (forms::TextBox& caja : TxtFields) {
        if (vb::EqualsNoCase(caja.DataField(), campo)) return &caja;
    }
    return nullptr;
}

// The parameters are unnamed because nothing reads them. Calling any of these four leaves the
// public members, pAcepto included, as the caller last set them.
void FrmMvVentasTotales::CalcularTotales(bool, bool) {}
void FrmMvVentasTotales::InicializaGrids() {}
void FrmMvVentasTotales::MediosPagoDefault() {}
void FrmMvVentasTotales::ObtieneTotales(const vb::Variant&) {}
