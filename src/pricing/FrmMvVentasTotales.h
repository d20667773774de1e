#pragma once
// The totals window of a sales or purchase document. The pricing class
// (clsTotales::Totalizar) fills its public members, shows it modally or asks
// it for its totals, and reads the accepted figures back. In this program
// the window is its interface: the members, a reduced set of controls and
// four methods that return at once; no control has a handler, so a window
// closed by the operator leaves `pAcepto` False.

#include <cstdint>
#include <string>

#include "forms/Form.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"

class FrmMvVentasTotales : public forms::Form {
public:
    FrmMvVentasTotales();

    // ---- Public members, in declaration order ----------------------------
    std::string pCtaPercepcionesOtras;
    bool PEnControladorFiscal = false;
    bool pesModificacion = false;
    std::string pIdPercepIVA;
    std::string pIdPercepIB;
    bool pNoHabilitarMediosDePago = false;
    bool pEsProveedores = false;
    bool pEsFacturaContado = false;
    vb::Currency pParcial;
    vb::Currency pTotalCobrarComanda;
    vb::Currency pCotizacion;
    std::string MpNombreEfectivo;
    std::string MpNombreTarjeta;
    std::string apTC;
    std::string apCpte;
    double pDescuento = 0;
    double pDescuento1 = 0;
    double pDescuento2 = 0;
    double pDescuento3 = 0;
    vb::Currency pImporteFCAnticipo;
    vb::Currency pImporteDescuento;
    vb::Currency pImporteDescuento1;
    vb::Currency pImporteDescuento2;
    vb::Currency pImporteDescuento3;
    vb::Currency pSubtotal;
    std::string pAlicIVA;
    std::string pAlicIVARec;
    std::string pAlicIVA1;
    std::string pAlicIVA2;
    std::string pAlicIVA3;
    vb::Currency pImporteIVA;
    vb::Currency pImporteIVARec;
    vb::Currency pImporteIVA2;
    vb::Currency pImporteIVA3;
    vb::Currency pPercepcionOTRAS;
    vb::Currency pPercepcionIVA;
    vb::Currency pPercepcionIBrutos;
    vb::Currency pPercepcionGan;
    vb::Currency pImpuestoInterno;
    vb::Currency pimpuestoITC;
    vb::Currency pNetoGravado;
    vb::Currency pNetoGravado1;
    vb::Currency pNetoGravado2;
    vb::Currency pNetoGravado3;
    vb::Currency pNetoNoGravado;
    vb::Currency pTotal;
    vb::Currency pNetoGravado1CDto;
    vb::Currency pNetoGravado2CDto;
    vb::Currency pNetoGravado3CDto;
    std::string pCondicionIVA;
    bool pAcepto = false;
    vb::Currency pServiciosSinIVA;
    vb::Currency pRepuestosSinIVA;
    vb::Currency pOtrosSinIVA;
    bool pCargoMediosDePago = false;
    bool pImprimirRecibo = false;
    double PorcMDescuento1 = 0;
    double PorcMDescuento2 = 0;
    double PorcMDescuento3 = 0;
    double PorcMDescuento4 = 0;
    double PorcMDescuento5 = 0;
    vb::Currency ImpMDescuento1;
    vb::Currency ImpMDescuento2;
    vb::Currency ImpMDescuento3;
    vb::Currency ImpMDescuento4;
    vb::Currency ImpMDescuento5;
    vb::Currency mTotalDebitos;
    vb::Currency mTotalCobrado;
    vb::Currency mTotalCreditos;
    vb::Currency mTotalDescuentos;
    vb::Currency mTotalRetGan;
    vb::Currency mTotalRetIB;
    vb::Currency mTotalRetIVA;
    vb::Currency mTotalRetOTRAS;
    vb::Currency mTotalAnticipo;
    vb::Currency pImporteIvaServicios;
    vb::Currency pImporteIvaInsumos;
    vb::Currency pImporteIvaOtrosC;
    vb::Currency pNetoGravadoServicios;
    vb::Currency pNetoGravadoInsumos;
    vb::Currency pNetoGravadoOtrosC;
    vb::Currency pNetoNOGravadoServicios;
    vb::Currency pNetoNOGravadoInsumos;
    vb::Currency pNetoNOGravadoOtrosC;
    std::string pFechaCpte;
    bool pTotalManual = false;
    bool pTieneTasaIVADiferencial = false;
    bool YaPaso = false;
    std::string TcCtrol;
    int16_t scCuotas = 0;
    bool esSolicitudCredito = false;
    vb::Currency scImporte;
    bool EnvioEmail = false;
    bool IvaComputable = false;

    // ---- Controls ----------------------------------------------------------
    forms::CheckBox& ChkImprimeCobranza = New<forms::CheckBox>("ChkImprimeCobranza");
    forms::CommandButton& CmdAceptar = New<forms::CommandButton>("CmdAceptar");
    forms::Frame& Frame2 = New<forms::Frame>("Frame2");
    forms::TextBox& TxtTot_RetGan2 = New<forms::TextBox>("TxtTot_RetGan2");
    forms::TextBox& TxtTot_RetIB2 = New<forms::TextBox>("TxtTot_RetIB2");
    forms::TextBox& TxtTot_RetIVA2 = New<forms::TextBox>("TxtTot_RetIVA2");
    forms::Frame& FrmTotales = New<forms::Frame>("FrmTotales");
    forms::TextBox& TxtTot_Debitos = New<forms::TextBox>("TxtTot_Debitos");
    forms::TextBox& TxtTot_Cobrado = New<forms::TextBox>("TxtTot_Cobrado");
    forms::TextBox& TxtTot_Creditos = New<forms::TextBox>("TxtTot_Creditos");
    forms::TextBox& TxtTot_Descuentos = New<forms::TextBox>("TxtTot_Descuentos");
    forms::TextBox& TxtAnticipo = New<forms::TextBox>("TxtAnticipo");
    forms::TextBox& TxtImporteRecargo = New<forms::TextBox>("TxtImporteRecargo");
    forms::CheckBox& ChkNoPasarACosto = New<forms::CheckBox>("ChkNoPasarACosto");
    forms::SSTab& SSTab1 = New<forms::SSTab>("SSTab1");
    forms::ControlArray<forms::TextBox>& TxtFields = NewArray<forms::TextBox>("TxtFields");
    forms::ControlArray<forms::Label>& LblTitulo = NewArray<forms::Label>("LblTitulo");

    // The text of the entry field bound to `campo` (found without regard to
    // case); nullptr when no field is bound to it.
    forms::TextBox* Campo(const std::string& campo) const;

    // ---- Public methods: in this program each returns at once ----------
    void CalcularTotales(bool CalcularIVA = false, bool ReCalcularNeto = false);
    void InicializaGrids();
    void MediosPagoDefault();
    void ObtieneTotales(const vb::Variant& lerror = vb::Variant(false));
};
