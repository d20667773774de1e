// Document totalisation: the grids are accumulated, the figures handed to
// the totals window, the window shown (or asked for its totals) and the
// accepted figures read back into the class, rounded to the letter's or the
// configured decimals.

#include <string>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Constants.h"
#include "forms/Form.h"
#include "pricing/Documento.h"
#include "pricing/FrmMvVentasTotales.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Errors.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/Configuration.h"
#include "startup/ErrorDialog.h"
#include "startup/Formatting.h"
#include "suite/Suite.h"

namespace {

constexpr const char* kRutina = "Totalizar";
constexpr int kConfigurados = -1;
// Numbers of the runtime errors a modal Show can raise: 400 when the window is already visible,
// 402 when another modal window is in front. The handler in Totalizar answers each in its own way.
constexpr long kErrorYaVisible = 400;
constexpr long kErrorOtraModal = 402;

std::string Texto(const vb::Variant& v) { return v.toString(); }

vb::Currency Redondea(vb::Currency c, int decimales) { return RedondeaImporte(c, decimales); }
// Rounds by formatting and reading the text back, so the stored figure is the one that the
// formatted text shows.
vb::Currency RedondeaTexto(const std::string& texto, int decimales) {
    return suite::gUtil().ConvierteAMoneda(vb::Variant(FmtMoneda(texto, decimales)));
}
std::string TasaTexto(float tasa) { return FmtMoneda(Texto(vb::Variant(tasa)), kConfigurados); }
double RedondeaDoble(double d, int decimales) {
    return suite::gUtil().ConvierteADoble(vb::Variant(FmtMoneda(Texto(vb::Variant(d)), decimales)));
}

}  // namespace

// Accumulates the three grids in a Documento, passes the figures to the totals window and copies
// the accepted ones back into the class. SoloTotalizar ends after the accumulation. Otherwise
// MuestraFormTotales decides whether the window is shown or only asked for its totals, and
// TotalizaTarjeta accepts without showing it. The work is cut into steps; when one reports false,
// the method ends there and what earlier steps stored stays.
void clsTotales::Totalizar(forms::FlexGrid* MSFlexGrid1, forms::FlexGrid* MSFlexGrid2, forms::FlexGrid* MSFlexGrid3,
                           const std::string& CondIVACliente, const std::string& letra, bool ExIvaServicios,
                           bool ExIvaArticulos, bool ExIvaOtros, bool MuestraFormTotales, const std::string& Proveedor,
                           const std::string& CondicionCpra, bool SoloTotalizar, const std::string& IDPercIB,
                           const std::string& IdPercIVA, bool* Totalmanual, const std::string& TcCtrol,
                           const std::string& Sucursal, bool TotalizaTarjeta) {
    bool totalManualLocal = false;
    // Totalmanual is optional. Binding to a local when it is null lets the steps below write the
    // flag without testing, and a caller who passed one gets the result.
    bool& totalManual = Totalmanual ? *Totalmanual : totalManualLocal;

    // Error 400 hides the window and repeats the failed step, so Show can succeed the second time.
    // Error 402 is passed over, and the rest go to the class's general handler, whose answer
    // decides.
    vb::ErrorSteps pasos(kRutina, [this](const vb::RuntimeError& e, const std::string& rutina) -> int {
        if (e.Number() == kErrorYaVisible) {
            VentanaTotales().Hide();
            return vb::kAnswerRetry;
        }
        if (e.Number() == kErrorOtraModal) return vb::kAnswerIgnore;
        return ManejoErrores(e, rutina);
    });
    // Shares this object's step runner, so an error while accumulating gets the same treatment,
    // and left() tells afterwards whether the method has to end.
    Documento d(*this, pasos);
    d.MSFlexGrid1 = MSFlexGrid1;
    d.MSFlexGrid2 = MSFlexGrid2;
    d.MSFlexGrid3 = MSFlexGrid3;
    d.letra = letra;
    d.ExIvaServicios = ExIvaServicios;
    d.ExIvaArticulos = ExIvaArticulos;
    d.ExIvaOtros = ExIvaOtros;
    d.IDPercIB = IDPercIB;
    d.IdPercIVA = IdPercIVA;
    d.Sucursal = Sucursal;

    auto paso = [&](const std::function<void()>& f) { return pasos.run(f); };

    if (!paso([&] {
            // Clears what an earlier document left in the class, since the same object can be
            // totalised repeatedly.
            mTotalM3 = mTotalBL = mTotalKG = vb::Currency();
            mPorcentajeRetGan = mPorcentajeRetIB = mPorcentajeRetIVA = vb::Currency();
            mImporteIVAInsumos = mImporteIVAOtros = vb::Currency();
            mImprimirRecibo = false;
            // A silent run keeps the mark, because payments may have been entered in a window that
            // is still loaded.
            if (MuestraFormTotales) mTienePagos = false;
        }))
        return;
    if (!paso([&] {
            FrmMvVentasTotales& v = VentanaTotales();
            // Done before the SoloTotalizar exit, so even a silent total writes these three values
            // to the window.
            v.apTC = apTC;
            v.apCpte = apCpte;
            v.pCondicionIVA = CondIVACliente;
        }))
        return;

    d.AcumulaServicios();
    if (pasos.left()) return;
    d.AcumulaArticulos();
    if (pasos.left()) return;
    d.AcumulaOtrosConceptos();
    if (pasos.left()) return;
    // Needs the sums of all three grids, so it comes after the accumulations.
    d.CalculaTotalYPercepciones();
    if (pasos.left()) return;

    // Fills the totals straight from the accumulated document, for the two paths that do not wait
    // for the window's figures. With no payment screen to supply the debits, they equal the total.
    auto totalesSinVentana = [&] {
        mTotal = Redondea(d.Total(), kConfigurados);
        mServiciosSinIVA = Redondea(d.ServiciosSinIVA, kConfigurados);
        mRepuestosSinIVA = Redondea(d.RepuestosSinIVA, kConfigurados);
        mOtrosSinIVA = Redondea(d.OtrosSinIVA, kConfigurados);
        mAlicIVA = TasaTexto(d.Alicuota1);
        mTotalDebitos = mTotal;
    };
    if (SoloTotalizar) {
        paso([&] {
            totalesSinVentana();
            // The net figures are kept unrounded here, while mTotal was rounded to the configured
            // decimals. ObtieneImporteNeto adds these two.
            mNetoGravado = d.NetoGravado;
            mNetoNoGravado = d.NetoNoGravado;
        });
        return;
    }
    // For a card the total is also the amount to collect; it reaches the window further down as
    // pTotal. The step runs only if TotalizaTarjeta holds, and only its failure ends the method.
    // The same form of condition is used for the other optional steps.
    if (TotalizaTarjeta && !paso([&] {
            totalesSinVentana();
            mTotalCobrarComanda = mTotal;
        }))
        return;

    // Letter B works with four decimals for the document's amounts, other letters with the
    // configured number. Totals and payments use the configured number for every letter.
    const int dl = vb::EqualsNoCase(letra, "B") ? 4 : kConfigurados;

    // A stored purchase whose grids total nothing takes its figures from the VAT book.
    const bool libroIva = mTotal == vb::Currency() && mEsProveedores && mEsModificacion;
    if (libroIva && !paso([&] {
            auto& util = suite::gUtil();
            std::string sql = "select top 1 * from libroivacompras where cuenta = ?" 
                              " and tc = ? and sucursal = ? and numero = ? and letra = ?";
            ado::Recordset rs;
            // The values must stay in the order of the question marks: account, type, branch,
            // number, letter.
            gDB().AbrirRecordsetParam(sql, {vb::Variant(mProveedor), vb::Variant(mTc), vb::Variant(mSucursal),
                                            vb::Variant(mNumero), vb::Variant(mLetra)},
                                      rs);
            // Without a matching entry the accumulated figures remain as they were.
            if (rs.State() != 0 && !rs.Eof()) {
                auto cur = [&](const char* c) { return util.ConvierteAMoneda(util.ValorCampo(rs(c))); };
                auto txt = [&](const char* c) { return vb::TextOf(util.ValorCampo(rs(c))); };
                // A stored total other than 0 marks the document as totalled by hand; the mark
                // goes to the window and, through the reference, to the caller.
                totalManual = cur("LIVA_TOTAL") != vb::Currency();
                d.NetoGravado = cur("liva_impnetograv");
                d.NetoNoGravado = cur("LIVA_ImpNetoNGrav");
                mAlicIVA = txt("Liva_AlicIva");
                // The first rate is kept twice: as text for the general hand-over and as a number
                // for the supplier step before the window is shown.
                d.Alicuota1 = static_cast<float>(util.ConvierteADoble(util.ValorCampo(rs("Liva_AlicIva"))));
                mAlicIVA2 = txt("Liva_AlicIva2");
                mAlicIVA3 = txt("Liva_AlicIva3");
                d.ImporteIVA1 = cur("Liva_ImpIva");
                d.ImporteIVA2 = cur("Liva_ImpIva2");
                d.ImporteIVA3 = cur("Liva_ImpIva3");
                mAlicIVARec = txt("Liva_AlicIvaRec");
                d.TotalIVARec = cur("Liva_ImpIvaRec");
                d.ImpuestoInterno = cur("Liva_Exento");
                d.PercepcionIB = cur("Liva_Ret_IBtos");
                d.PercepcionIVA = cur("Liva_Ret_Perc");
            }
            gDB().CierraRecordset(rs);
        }))
        return;

    if (!paso([&] {
            // Everything the window calculates with is set here, before it is shown or asked for
            // totals. The document's amounts go over rounded to dl, while the splits by services,
            // supplies and other concepts go over as accumulated.
            FrmMvVentasTotales& v = VentanaTotales();
            v.pIdPercepIVA = IdPercIVA;
            v.pIdPercepIB = IDPercIB;
            v.pesModificacion = mEsModificacion;
            v.pTotalManual = totalManual;
            v.pParcial = Redondea(d.Parcial, dl);
            v.pImpuestoInterno = Redondea(d.ImpuestoInterno, dl);
            v.pimpuestoITC = Redondea(d.ImpuestoITC, dl);
            v.pNetoGravado = Redondea(d.NetoGravado, dl);
            v.pNetoGravado1 = Redondea(d.NetoGravado1, dl);
            v.pNetoGravado2 = Redondea(d.NetoGravado2, dl);
            v.pNetoGravado3 = Redondea(d.NetoGravado3, dl);
            v.pNetoNoGravado = Redondea(d.NetoNoGravado, dl);
            v.pCondicionIVA = CondIVACliente;
            // Rates from the VAT book go over as the text read from it; calculated ones are
            // formatted first.
            if (libroIva) {
                v.pAlicIVA = mAlicIVA;
                v.pAlicIVA2 = mAlicIVA2;
                v.pAlicIVA3 = mAlicIVA3;
            } else {
                v.pAlicIVA = TasaTexto(d.Alicuota1);
                v.pAlicIVA2 = TasaTexto(d.Alicuota2);
                v.pAlicIVA3 = TasaTexto(d.Alicuota3);
            }
            v.pImporteIVA = Redondea(d.ImporteIVA1, dl);
            v.pImporteIVARec = Redondea(d.TotalIVARec, dl);
            v.pImporteIVA2 = Redondea(d.ImporteIVA2, dl);
            v.pImporteIVA3 = Redondea(d.ImporteIVA3, dl);
            v.pImporteFCAnticipo = Redondea(mImporteFCAnticipo, kConfigurados);
            v.pDescuento = RedondeaDoble(mDescuento, dl);
            v.pDescuento1 = RedondeaDoble(mDescuento1, dl);
            v.pDescuento2 = RedondeaDoble(mDescuento2, dl);
            v.pDescuento3 = RedondeaDoble(mDescuento3, dl);
            v.pServiciosSinIVA = Redondea(d.ServiciosSinIVA, kConfigurados);
            v.pRepuestosSinIVA = Redondea(d.RepuestosSinIVA, kConfigurados);
            v.pOtrosSinIVA = Redondea(d.OtrosSinIVA, kConfigurados);
            v.pNoHabilitarMediosDePago = mNoMostrarMediosDePago;
            v.pEsProveedores = mEsProveedores;
            v.pEsFacturaContado = mEsFacturaContado;
            v.pTieneTasaIVADiferencial = d.TieneTasaIVADiferencial;
            v.pImporteIvaServicios = d.ImporteIvaServicios;
            v.pNetoGravadoServicios = d.NetoGravadoServicios;
            v.pNetoNOGravadoServicios = d.NetoNOGravadoServicios;
            v.pImporteIvaInsumos = d.ImporteIvaInsumos;
            v.pNetoGravadoInsumos = d.NetoGravadoInsumos;
            v.pNetoNOGravadoInsumos = d.NetoNOGravadoInsumos;
            // Stored in the class at this point and not among the figures read back at the end, so
            // it changes even if the operator cancels.
            mNetoNOGravadoInsumos = d.NetoNOGravadoInsumos;
            v.pImporteIvaOtrosC = d.ImporteIvaOtrosC;
            v.pNetoGravadoOtrosC = d.NetoGravadoOtrosC;
            v.pNetoNOGravadoOtrosC = d.NetoNOGravadoOtrosC;
        }))
        return;

    if (!paso([&] {
            FrmMvVentasTotales& v = VentanaTotales();
            if (mEsProveedores) {
                // On a supplier document the perceptions are those already held by the class, not
                // calculated ones. They replace the values in d because the end of this step sends
                // d's values to the window for both kinds of document.
                d.PercepcionIB = mPercepcionIBrutos;
                d.PercepcionIVA = mPercepcionIVA;
                v.pPercepcionIVA = mPercepcionIVA;
                v.pPercepcionOTRAS = mPercepcionOTRAS;
            }
            // A negative amount to collect goes over as 0.
            v.pTotalCobrarComanda = mTotalCobrarComanda > vb::Currency() ? mTotalCobrarComanda : vb::Currency();
            // The exchange rate goes over as the amount it is, whatever the
            // workstation's decimal separator.
            v.pCotizacion = mCotizacion;
            v.pPercepcionIVA = d.PercepcionIVA;
            v.pPercepcionIBrutos = d.PercepcionIB;
        }))
        return;

    // Looks up the supplier's five discounts for this purchase condition. Both must be known: the
    // text "NOENVIADO", which the silent totals pass as supplier, means that none was given.
    if (mEsProveedores && !vb::Trim(CondicionCpra).empty() && !vb::EqualsNoCase(Proveedor, "NOENVIADO") &&
        mUsaMultiplesDescuentosCompras && !paso([&] {
            auto& util = suite::gUtil();
            std::string sql = "SELECT * FROM C_PROVEEDORES_CCOMPRA  with(nolock)  WHERE IDPROVEEDOR = " +
                              gDB().SQLValue(vb::Variant(Proveedor)) + " AND IDCOND_CPRA_VTA = " +
                              gDB().SQLValue(vb::Variant(util.FormatoCodigo(std::string_view(CondicionCpra), 4)));
            ado::Recordset rs;
            gDB().AbrirRecordset(sql, rs);
            if (rs.State() != 0 && !rs.Eof()) {
                // Pairs the members with the numbered columns: index 0 reads PorDto1 and index 4
                // reads PorDto5.
                double* porcentajes[] = {&MPorcMDescuento1, &MPorcMDescuento2, &MPorcMDescuento3, &MPorcMDescuento4,
                                         &MPorcMDescuento5};
                for (int i = 0; i < 5; ++i) {
                    const vb::Currency c =
                        util.ConvierteAMoneda(vb::Variant(vb::TextOf(rs("PorDto" + std::to_string(i + 1)).Value())));
                    *porcentajes[i] = util.ConvierteADoble(vb::Variant(Texto(vb::Variant(c))));
                }
            }
            gDB().CierraRecordset(rs);
            FrmMvVentasTotales& v = VentanaTotales();
            // Runs whether or not a row was found; without one, the window gets the percentages
            // the class already had.
            v.PorcMDescuento1 = MPorcMDescuento1;
            v.PorcMDescuento2 = MPorcMDescuento2;
            v.PorcMDescuento3 = MPorcMDescuento3;
            v.PorcMDescuento4 = MPorcMDescuento4;
            v.PorcMDescuento5 = MPorcMDescuento5;
        }))
        return;

    if (MuestraFormTotales) {
        if (!mEsProveedores && !paso([&] {
                // The operator may change discounts and rates only with the
                // right to; a right that cannot be read is no right.
                bool permitido = false;
                // With no user logged in the right stays denied and the table is not read.
                if (!gUsuarioLogeado.empty()) {
                    ado::Recordset rs;
                    if (gDB().ExisteEnTabla("TA_Usuarios", gUsuarioLogeado, "Nombre", &rs, 8, "", true)) {
                        const vb::Variant derecho = rs("V_Descuentos").Value();
                        permitido = !derecho.isNull() && derecho.toBool();
                    }
                    gDB().CierraRecordset(rs);
                }
                FrmMvVentasTotales& v = VentanaTotales();
                // The boxes are enabled or disabled on each showing, because a window kept loaded
                // may still have the state of an earlier call. A name the window does not know is
                // skipped.
                for (const char* campo : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"}) {
                    if (forms::TextBox* caja = v.Campo(campo)) caja->SetEnabled(permitido);
                }
            }))
            return;
        if (mEsProveedores && !paso([&] {
                FrmMvVentasTotales& v = VentanaTotales();
                // Replaces the formatted rate with its plain text, and writes the box too, so that
                // the operator sees the same value the window holds.
                v.pAlicIVA = Texto(vb::Variant(d.Alicuota1));
                if (forms::TextBox* caja = v.Campo("AlicIVA")) caja->SetText(v.pAlicIVA);
            }))
            return;
        // With the first tab disabled, the totals and the default payment media are prepared by
        // code before the window appears. Disabling the tab again at the end keeps it off whatever
        // the calls in between did.
        if (mOcultarTotales && !paso([&] {
                FrmMvVentasTotales& v = VentanaTotales();
                v.SSTab1.SetTabEnabled(0, false);
                v.CalcularTotales(true, true);
                v.InicializaGrids();
                v.MediosPagoDefault();
                v.SSTab1.SetTabEnabled(0, false);
            }))
            return;
        // Must come before Show, which blocks until the operator closes or hides the window;
        // values set afterwards would arrive too late for the operator.
        if (!paso([&] {
                FrmMvVentasTotales& v = VentanaTotales();
                v.pTotalCobrarComanda = mTotalCobrarComanda;
                v.pTotal = mTotalCobrarComanda;
                v.YaPaso = true;
                v.TcCtrol = TcCtrol;
                v.PEnControladorFiscal = PEnControladorFiscal;
            }))
            return;
        if (!paso([&] {
                // A card total counts as accepted without the window being shown. Otherwise the
                // modal Show returns only when the operator has finished, and pAcepto then holds
                // the decision.
                if (TotalizaTarjeta) {
                    Aceptar = true;
                } else {
                    VentanaTotales().Show(forms::vbModal);
                    Aceptar = VentanaTotales().pAcepto;
                }
            }))
            return;
    } else if (!paso([&] {
                   // Without showing it, the window works out its totals from the values passed
                   // above, and the result counts as accepted.
                   VentanaTotales().ObtieneTotales(vb::Variant(false));
                   Aceptar = true;
               })) {
        return;
    }

    // Copies the window's figures only on acceptance, so after a cancel the class keeps the
    // discounts, taxes and total it had. This is the one place where the operator's changes enter
    // the class.
    if (Aceptar && !paso([&] {
            FrmMvVentasTotales& v = VentanaTotales();
            mDescuento = v.pDescuento;
            mDescuento1 = v.pDescuento1;
            mDescuento2 = v.pDescuento2;
            mDescuento3 = v.pDescuento3;
            mNoTrasladarDtoACosto = ValorLogico(std::to_string(v.ChkNoPasarACosto.Value()), vb::Variant(true));
            scCuotas = v.scCuotas;
            esSolicitudCredito = v.esSolicitudCredito;
            scImporte = v.scImporte;
            mImporteFCAnticipo = Redondea(v.pImporteFCAnticipo, dl);
            mImporteDescuento = Redondea(v.pImporteDescuento, dl);
            mImporteDescuento1 = Redondea(v.pImporteDescuento1, dl);
            mImporteDescuento2 = Redondea(v.pImporteDescuento2, dl);
            mImporteDescuento3 = Redondea(v.pImporteDescuento3, dl);
            mSubtotal = Redondea(v.pSubtotal, dl);
            mAlicIVA = v.pAlicIVA;
            mAlicIVARec = v.pAlicIVARec;
            mAlicIVA2 = v.pAlicIVA2;
            mAlicIVA3 = v.pAlicIVA3;
            mImporteIVA = Redondea(v.pImporteIVA, dl);
            mImporteIVARec = Redondea(v.pImporteIVARec, dl);
            mImporteIVA2 = Redondea(v.pImporteIVA2, dl);
            mImporteIVA3 = Redondea(v.pImporteIVA3, dl);
            // The same window figure also fills mNetoGravado below, so both members agree after an
            // accepted run.
            mImporteNetoDelIVA = Redondea(v.pNetoGravado, dl);
            mImporteNetoDelIVA1 = Redondea(v.pNetoGravado1, dl);
            mImporteNetoDelIVA2 = Redondea(v.pNetoGravado2, dl);
            mImporteNetoDelIVA3 = Redondea(v.pNetoGravado3, dl);
            mNetoGravado1CDto = Redondea(v.pNetoGravado1CDto, dl);
            mNetoGravado2CDto = Redondea(v.pNetoGravado2CDto, dl);
            mNetoGravado3CDto = Redondea(v.pNetoGravado3CDto, dl);
            mCtaPercepcionesOTRAS = v.pCtaPercepcionesOtras;
            mPercepcionIVA = Redondea(v.pPercepcionIVA, dl);
            mPercepcionOTRAS = Redondea(v.pPercepcionOTRAS, dl);
            // Rounded to the configured decimals first, so that letter B does not bring back extra
            // ones: with two configured, 12.3456 becomes 12.35 and stays so at four. Rounding once
            // to four would keep 12.3456.
            mPercepcionIBrutos = Redondea(Redondea(v.pPercepcionIBrutos, kConfigurados), dl);
            mPercepcionGanancias = Redondea(Redondea(v.pPercepcionGan, kConfigurados), dl);
            mImpuestoInterno = Redondea(v.pImpuestoInterno, dl);
            mImpuestoITC = Redondea(v.pimpuestoITC, dl);
            mNetoGravado = Redondea(v.pNetoGravado, dl);
            mNetoNoGravado = Redondea(v.pNetoNoGravado, dl);
            mTotal = Redondea(v.pTotal, kConfigurados);
            mServiciosSinIVA = Redondea(v.pServiciosSinIVA, kConfigurados);
            mRepuestosSinIVA = Redondea(v.pRepuestosSinIVA, kConfigurados);
            mOtrosSinIVA = Redondea(v.pOtrosSinIVA, kConfigurados);
            // These totals exist as text in the window's boxes, hence the rounding through text
            // instead of through an amount.
            mTotalDebitos = RedondeaTexto(v.TxtTot_Debitos.Text(), kConfigurados);
            mTotalCobrado = RedondeaTexto(v.TxtTot_Cobrado.Text(), kConfigurados);
            mTotalCreditos = RedondeaTexto(v.TxtTot_Creditos.Text(), kConfigurados);
            // An empty box is given a "0" first, so the conversion on the next line has a number
            // to read; the window shows it too.
            if (v.TxtTot_Descuentos.Text().empty()) v.TxtTot_Descuentos.SetText("0");
            mTotalDescuentos = RedondeaTexto(v.TxtTot_Descuentos.Text(), kConfigurados);
            mTotalRetGan = Redondea(v.mTotalRetGan, kConfigurados);
            mTotalRetIB = Redondea(v.mTotalRetIB, kConfigurados);
            mTotalRetIVA = Redondea(v.mTotalRetIVA, kConfigurados);
            mTotalRetOTRAS = Redondea(v.mTotalRetOTRAS, kConfigurados);
            mTotalAnticipo = RedondeaTexto(v.TxtAnticipo.Text(), kConfigurados);
            // Decides in the last step whether the window is kept.
            mTienePagos = v.pCargoMediosDePago;
            mImprimirRecibo = v.pImprimirRecibo;
            // The multiple discounts come back as the window holds them, percentages and amounts
            // alike, with no rounding.
            MPorcMDescuento1 = v.PorcMDescuento1;
            MPorcMDescuento2 = v.PorcMDescuento2;
            MPorcMDescuento3 = v.PorcMDescuento3;
            MPorcMDescuento4 = v.PorcMDescuento4;
            MPorcMDescuento5 = v.PorcMDescuento5;
            MImpMDescuento1 = v.ImpMDescuento1;
            MImpMDescuento2 = v.ImpMDescuento2;
            MImpMDescuento3 = v.ImpMDescuento3;
            MImpMDescuento4 = v.ImpMDescuento4;
            MImpMDescuento5 = v.ImpMDescuento5;
            MpNombreEfectivo = v.MpNombreEfectivo;
            MpNombreTarjeta = v.MpNombreTarjeta;
            PIvaComputable = v.IvaComputable;
        }))
        return;

    // Releases the window. After a silent run it is simply dropped; after a showing it is hidden
    // and then unloaded, unless payments were entered. mTienePagos was cleared at the start and is
    // set again only on acceptance, so a cancelled window is not kept.
    paso([&] {
        if (!FrmMvVTotales) return;
        if (MuestraFormTotales) {
            FrmMvVTotales->Hide();
            // A window with payment media entered stays loaded for the next call.
            if (mTienePagos) return;
            // Unloading needs the pointer, so it comes before the reset.
            FrmMvVTotales->Unload();
        }
        FrmMvVTotales.reset();
    });
}
