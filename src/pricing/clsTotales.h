#pragma once
// The suite's shared pricing and totals class. One instance holds the
// pricing settings it reads once when it is created, the company's VAT
// condition and rates, the document context a caller sets before asking for
// totals, and the totals the document totalisation leaves for the caller.
//
// Each caller keeps its own instance. In this program the composed-article
// costing only asks for the price of an article (ImporteLista); the line and
// document totals serve the suite's sales and purchase windows.
//
// Money is vb::Currency (four decimals, exact sums); a floating-point result
// becomes currency once, rounded half to even. Rates and percentages are
// doubles.
//
// Failure contract:
// - ImporteLista and the three line totals trap their own run-time errors
//   through ManejoErrores (retry repeats the failing step, ignore goes on,
//   anything else ends the operation with what was reached so far).
// - Totalizar traps its errors through its own handler (ManejoErrores under
//   "Totalizar"; a window shown twice is hidden and shown again).
// - The arithmetic operations, the creation, VerAlicIVA and Inicializa raise
//   to the caller.

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Currency.h"
#include "runtime/Variant.h"

namespace ado { class Recordset; }
namespace forms { class FlexGrid; class StatusBar; class Label; }

class FrmMvVentasTotales;

// The optional arguments of ImporteLista, all by reference: the caller's
// values go in and the operation's outputs come back in the same object.
struct OpcionesImporteLista {
    bool TieneIVA = false;                    // out: VAT was taken out of a VAT-inclusive price
    vb::Currency PrecioConIVA;                // out: the price with VAT
    std::string TipoLista = "V";              // type of the list idLista
    double TasaIVA = 0;                       // VAT rate in percent; 0 = none
    std::string FechaCPte;                    // document date; "" becomes the server's date and time
    double MPorcRecargo = 0;                  // surcharge percent applied near the end
    std::string MonedaCpte = "1";             // currency code of the document
    std::string CodArtPro;                    // out: the supplier's article code of the list row
    vb::Currency Precio_Lista;                // out in supplier mode: the gross price before discounts
    bool esproveedores = false;               // supplier (purchase) mode
    forms::FlexGrid* MsFlexGrid = nullptr;    // the caller's line grid; its Row is the line priced
    bool SinMensajeError = false;             // no message about an article missing from the list
    double CantidadOferta = 0;                // quantity of the line, for the quantity offers
    ado::Recordset* RsArt23 = nullptr;        // the caller's article-master row (read only)
    double DtoGlobal = 0;                     // global discount percent of the document
};

class clsTotales {
public:
    // Reads the pricing settings and the VAT set-up (VerAlicIVA).
    clsTotales();
    ~clsTotales();
    clsTotales(const clsTotales&) = delete;
    clsTotales& operator=(const clsTotales&) = delete;

    // ---- Public members, in declaration order ----------------------------
    std::string apTC;
    std::string apCpte;
    std::string pTC;
    std::string mUnegocio;          // business unit whose VAT condition applies; blank: the company's
    int16_t scCuotas = 0;
    bool esSolicitudCredito = false;
    vb::Currency scImporte;
    vb::Currency mTotalCobrarComanda;
    double mDescuento = 0;
    double mDescuento1 = 0;
    double mDescuento2 = 0;
    double mDescuento3 = 0;
    vb::Currency mImporteFCAnticipo;
    vb::Currency mImporteDescuento;
    vb::Currency mImporteDescuento1;
    vb::Currency mImporteDescuento2;
    vb::Currency mImporteDescuento3;
    vb::Currency mNetoNOGravadoInsumos;
    bool mNoTrasladarDtoACosto = false;
    vb::Currency mSubtotal;
    std::string mAlicIVA;
    std::string mAlicIVARec;
    std::string mAlicIVA2;
    std::string mAlicIVA3;
    vb::Currency mImporteIVA;
    vb::Currency mImporteIVARec;
    vb::Currency mImporteIVA2;
    vb::Currency mImporteIVA3;
    vb::Currency mImporteNetoDelIVA;
    vb::Currency mImporteNetoDelIVA1;
    vb::Currency mImporteNetoDelIVA2;
    vb::Currency mImporteNetoDelIVA3;
    vb::Currency mNetoGravado1CDto;
    vb::Currency mNetoGravado2CDto;
    vb::Currency mNetoGravado3CDto;
    vb::Currency mImporteIVAInsumos;
    vb::Currency mImporteIVAOtros;
    std::string mCtaPercepcionesOTRAS;
    vb::Currency mPercepcionIVA;
    vb::Currency mPercepcionOTRAS;
    vb::Currency mPercepcionIBrutos;
    vb::Currency mPercepcionGanancias;
    vb::Currency mRetencionGanancias;
    vb::Currency mImpuestoInterno;
    vb::Currency mImpuestoITC;
    vb::Currency mNetoGravado;
    vb::Currency mNetoNoGravado;
    vb::Currency mTotal;
    vb::Currency mServiciosSinIVA;
    vb::Currency mRepuestosSinIVA;
    vb::Currency mOtrosSinIVA;
    vb::Currency mTotalM3;
    vb::Currency mTotalBL;
    vb::Currency mTotalKG;
    bool Aceptar = false;
    bool NoCalculaDescuentos = false;   // ImporteLista skips the standing discounts Dto7..Dto9
    // The totals window: created on first use by any operation that needs
    // it; Totalizar releases it unless payment media were entered.
    std::unique_ptr<FrmMvVentasTotales> FrmMvVTotales;
    bool mNoMostrarMediosDePago = false;
    bool mEsProveedores = false;
    bool mEsModificacion = false;
    bool mEsFacturaContado = false;
    bool PEnControladorFiscal = false;
    vb::Currency mTotalDebitos;
    vb::Currency mTotalCobrado;
    vb::Currency mTotalCreditos;
    vb::Currency mTotalDescuentos;
    vb::Currency mTotalRetGan;
    vb::Currency mTotalRetIB;
    vb::Currency mTotalRetIVA;
    vb::Currency mTotalRetOTRAS;
    vb::Currency mTotalAnticipo;
    bool mTienePagos = false;
    bool mImprimirRecibo = false;
    vb::Currency mPorcentajeRetGan;
    vb::Currency mPorcentajeRetIB;
    vb::Currency mPorcentajeRetIVA;
    double MPorcRecargo = 0;
    double MPorcMDescuento1 = 0;
    double MPorcMDescuento2 = 0;
    double MPorcMDescuento3 = 0;
    double MPorcMDescuento4 = 0;
    double MPorcMDescuento5 = 0;
    vb::Currency MImpMDescuento1;
    vb::Currency MImpMDescuento2;
    vb::Currency MImpMDescuento3;
    vb::Currency MImpMDescuento4;
    vb::Currency MImpMDescuento5;
    bool mOcultarTotales = false;
    std::string mFechaCpte;
    double gAlicIVA = 0;            // general VAT rate in percent
    double gAlicIvaRec = 0;         // VAT surcharge rate in percent
    bool gDevolucionProveedor = false;
    std::string MpNombreEfectivo;
    std::string MpNombreTarjeta;
    vb::Currency mCotizacion;
    std::string mProveedor;
    std::string mTc;
    std::string mSucursal;
    std::string mNumero;
    std::string mLetra;
    std::string mCondicionIvaEmpresa;
    bool PIvaComputable = false;

    // ---- Settings and VAT set-up -------------------------------------------

    // VAT set-up and reset of the totals; run before each new document.
    void Inicializa();
    // Reads the company's (or mUnegocio's) VAT condition and the two rates.
    // Conditions 5 and 7 carry no VAT outside purchases.
    void VerAlicIVA();

    // ---- Operations over the document totals ---------------------------------

    vb::Currency ObtieneImporte(forms::FlexGrid* MSFlexGrid1, forms::FlexGrid* MSFlexGrid2,
                                forms::FlexGrid* MSFlexGrid3, const std::string& CondIVACliente = "",
                                const std::string& letra = "", const std::string& IDPercIB = "",
                                const std::string& IdPercIVA = "", bool ExIvaServicios = false,
                                bool ExIvaArticulos = false, bool ExIvaOtros = false);
    vb::Currency ObtieneImporteNeto(forms::FlexGrid* MSFlexGrid1, forms::FlexGrid* MSFlexGrid2,
                                    forms::FlexGrid* MSFlexGrid3, const std::string& CondIVACliente = "",
                                    const std::string& letra = "", const std::string& IDPercIB = "",
                                    const std::string& IdPercIVA = "", bool ExIvaServicios = false,
                                    bool ExIvaArticulos = false, bool ExIvaOtros = false);

    // ---- Tax and percentage arithmetic -----------------------------------------

    // Importe x rate / 100, unrounded; rate 0 means gAlicIVA.
    double ImporteIVA(vb::Currency Importe, double TasaIVA = 0);
    // The perceptions and the retention spread evenly over the lines with an amount.
    vb::Currency ImporteProporcionalPercep(forms::FlexGrid* MSFlexGrid1, forms::FlexGrid* MSFlexGrid2,
                                           forms::FlexGrid* MSFlexGrid3);
    // VAT surcharge: 0 unless the totals window's customer condition is "2" or "6".
    vb::Currency ImporteIVAREC(vb::Currency Importe, vb::Currency AlicuotaIREC = {});
    // Blanks the card-surcharge rows of the sales window's concepts grid.
    void EliminaRecargoTjt(forms::FlexGrid* MSFlexGrid3);

    // ---- Document totalisation --------------------------------------------------

    void Totalizar(forms::FlexGrid* MSFlexGrid1, forms::FlexGrid* MSFlexGrid2, forms::FlexGrid* MSFlexGrid3,
                   const std::string& CondIVACliente, const std::string& letra, bool ExIvaServicios = false,
                   bool ExIvaArticulos = false, bool ExIvaOtros = false, bool MuestraFormTotales = true,
                   const std::string& Proveedor = "NOENVIADO", const std::string& CondicionCpra = "",
                   bool SoloTotalizar = false, const std::string& IDPercIB = "", const std::string& IdPercIVA = "",
                   bool* Totalmanual = nullptr, const std::string& TcCtrol = "", const std::string& Sucursal = "",
                   bool TotalizaTarjeta = false);

    vb::Currency ImportePercep5329();

    // ---- Line totals ---------------------------------------------------------------

    void TotalizaLineaTareas(forms::FlexGrid& MSFlexGrid1, int32_t linea, const std::string& letra,
                             const std::string& IDTAREA, bool TotalFinal = false,
                             bool EsExentoDeIvaServicios = false);
    // `letra` may come back changed ("C", or any letter with final prices, becomes "B").
    void TotalizaLineaArticulos(forms::FlexGrid& MSFlexGrid2, int32_t linea, std::string& letra,
                                const std::string& IdArticulo, bool TotalFinal = false, bool Compras = false,
                                bool EsExentoDeIvaArticulos = false, bool Redondear = true,
                                const std::string& TC = "", bool RobaIvaProforma = true);
    void TotalizaLineaOtrosConceptos(forms::FlexGrid& MSFlexGrid3, int32_t linea, const std::string& letra,
                                     bool TotalFinal = false, bool Compras = false, bool ExentoIva = false);

    // ---- Amounts by document letter --------------------------------------------

    // Re-reads the VAT set-up; with final prices a letter other than "B"/"C"
    // comes back as "B".
    vb::Currency ImporteSinIvaSegunLetra(vb::Currency Importe, std::string& letra, bool Exento = false,
                                         bool ClienteExento = false, double Alic = 0);
    vb::Currency ImporteConIvaSegunLetra(vb::Currency Importe, const std::string& letra, bool Exento = false,
                                         bool ClienteExentoIVA = false, double Alic = 0);

    // ---- Price of an article ------------------------------------------------------

    // The price of the article for the price class (0 cost, 1..8 sale
    // prices), from the article master (idLista "") or from the list
    // idLista of type Opciones.TipoLista. ClasePR comes back as the class
    // actually priced when an offer applies. Opciones carries the optional
    // arguments in and their outputs back (FechaCPte "" becomes the server's
    // date and time).
    vb::Currency ImporteLista(const std::string& idLista, int16_t& ClasePR, const std::string& CodArticulo,
                              OpcionesImporteLista& Opciones);
    // The same with every optional argument at its default.
    vb::Currency ImporteLista(const std::string& idLista, int16_t& ClasePR, const std::string& CodArticulo);

    // ---- Currency conversion and VAT arithmetic ---------------------------------

    // Importe in local currency at the rate of Moneda. Cotizacion -1 means no
    // rate is given: the latest quotation at or before Fecha is used. A
    // missing quotation is reported, sets lHayError and gives 0.
    vb::Currency ImporteMoneda(vb::Currency Importe, bool& lHayError, const std::string& Moneda,
                               vb::Currency& Cotizacion, int32_t& IdCotizacion, std::string& Fecha);
    vb::Currency ImporteMoneda(vb::Currency Importe, bool& lHayError, const std::string& Moneda = "1");
    // Importe + VAT (the VAT rounded to four decimals).
    vb::Currency ImporteConIva(vb::Currency Importe, double Alic);
    // Importe / (1 + rate / 100), rounded to four decimals.
    vb::Currency ImporteSinAlicIva(vb::Currency Importe, double Alic);

    // Shows an amount (and the unit totals) in a status bar and a label.
    void MuestraImporte(const std::string& Importe, forms::StatusBar* StatB = nullptr,
                        forms::Label* LblBlack = nullptr, const std::string& neto = "");

    // Importe x PorcDto / 100 rounded to currency; 0 when either is 0.
    vb::Currency ImportePorcentajeDto(vb::Currency Importe, double PorcDto);
    // Importe less that discount.
    vb::Currency ImporteMenosPorcDto(vb::Currency Importe, double PorcDto);

    // The settings read at creation, for callers and tests.
    int16_t ClaseOferta() const { return mClaseOferta; }
    bool PreciosFinales() const { return mPreciosFinales; }
    bool PreciosFinalesNeto() const { return mPreciosFinalesNeto; }

private:
    // Nested, so they reach the settings below.
    struct Documento;        // working amounts of one Totalizar call
    struct CalculoPrecio;    // working values of one ImporteLista call

    // The totals window, created when the member is empty.
    FrmMvVentasTotales& VentanaTotales();

    int16_t mClaseOferta = 0;
    bool mOfertaCantidadPrecioUnitario = false;
    bool mOfertaPorDescuento = false;
    bool mUsaMultiplesDescuentosCompras = false;
    bool mClase2ConIVA = false;
    bool mMaestroArticuloConIVA = false;
    bool mCompraSoloLoDeLista = false;
    bool mPreciosFinales = false;
    bool mPreciosFinalesPerc = false;
    bool mPreciosFinalesNeto = false;
    bool mCompraImporteListaBruto = false;
};
