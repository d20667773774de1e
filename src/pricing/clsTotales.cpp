/*
 * Loads the pricing settings, works out the company's VAT condition and rates, and clears the
 * totals between documents. The constructor copies the settings into members once, whereas
 * VerAlicIVA asks for the condition and the rates again on each call. Inicializa runs VerAlicIVA
 * first, so mUnegocio and mEsProveedores must be set before it.
 */
#include "pricing/clsTotales.h"

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "pricing/FrmMvVentasTotales.h"
#include "pricing/ProgramasSuite.h"
#include "runtime/Strings.h"
#include "startup/Settings.h"
#include "suite/App.h"
#include "suite/Suite.h"

namespace {

std::string Valor(const std::string& clave) {
    std::string aux;
    return Cfg(clave, aux, "DATOS");
}

// A flag setting is on only for "SI" in any case, untrimmed.
bool Bandera(const std::string& clave) { return vb::EqualsNoCase(Valor(clave), "SI"); }

// A rate setting: through currency (at most four decimals) to a double.
double Tasa(const std::string& clave) { return CfgImporte(clave).toDouble(); }

}  // namespace

clsTotales::clsTotales() {
    mClaseOferta = vb::Variant(NumeroInicialConfiguracion(Valor("ClasePrecioOferta"))).toInteger();
    mOfertaCantidadPrecioUnitario = Bandera("OfertaCantidadPrecioUnitario");
    mOfertaPorDescuento = Bandera("OfertaPorDescuento");
    VerAlicIVA();
    mUsaMultiplesDescuentosCompras = Bandera("UsaMultiplesDescuentosCompras");
    mClase2ConIVA = Bandera("Clase2ConIVA");
    mMaestroArticuloConIVA = Bandera("MaestroArticuloConIVA");
    mCompraSoloLoDeLista = Bandera("CompraSoloLoDeLista");
    mPreciosFinales = Bandera("PreciosFinales");
    mPreciosFinalesPerc = Bandera("PreciosFinalesPerc");
    mPreciosFinalesNeto = Bandera("PreciosFinalesNeto");
    const std::string exe = suite::App::EXEName();
    // The program's rule overrides the PreciosFinales setting, so it has to come after that
    // setting is read; other programs keep the configured value.
    if (pricing::EsProgramaCompras(exe)) {
        mPreciosFinales = false;
    } else if (pricing::EsProgramaPuntoDeVenta(exe)) {
        mPreciosFinales = true;
    }
    mCompraImporteListaBruto = Bandera("CompraImporteListaBruto");
    MpNombreEfectivo.clear();
    MpNombreTarjeta.clear();
}

clsTotales::~clsTotales() = default;

FrmMvVentasTotales& clsTotales::VentanaTotales() {
    if (!FrmMvVTotales) FrmMvVTotales = std::make_unique<FrmMvVentasTotales>();
    return *FrmMvVTotales;
}

void clsTotales::VerAlicIVA() {
    bool deLaUnidad = false;
    const std::string unidad = vb::Trim(mUnegocio);
    if (!unidad.empty()) {
        ado::Recordset rs;
        const std::string codigo = suite::gUtil().FormatoCodigo(std::string_view(mUnegocio), 4);
        // The unit's own condition counts only when the unit exists and its Cuit is filled in;
        // otherwise CONDIVAEMPRESA is used below.
        if (gDB().ExisteEnTabla("v_ta_unidadNegocio", codigo, "codigo", &rs, 8, "", true) &&
            !vb::TextOf(suite::gUtil().ValorCampo(rs("Cuit"))).empty()) {
            mCondicionIvaEmpresa = vb::Trim(Valor("CONDICIONIVA_UN_" + unidad));
            deLaUnidad = true;
        }
        gDB().CierraRecordset(rs);
    }
    if (!deLaUnidad) mCondicionIvaEmpresa = Valor("CONDIVAEMPRESA");

    gAlicIVA = Tasa("PIVA");
    gAlicIvaRec = Tasa("PIVARec");

    const double condicion = NumeroInicialConfiguracion(mCondicionIvaEmpresa);
    if (condicion == 5 || condicion == 7) {
        gAlicIVA = 0;
        gAlicIvaRec = 0;
        // Both rates stay at 0 for a sale. The purchases program, or an instance with
        // mEsProveedores set, goes on and gets the configured rates back.
        if (!pricing::EsProgramaCompras(suite::App::EXEName()) && !mEsProveedores) return;
    }
    gAlicIVA = Tasa("PIVA");
    gAlicIvaRec = Tasa("PIVAREC");
}

void clsTotales::Inicializa() {
    VerAlicIVA();
    mDescuento = mDescuento1 = mDescuento2 = mDescuento3 = 0;
    // Only the members listed here go back to zero. Others, such as mTotalCobrado and
    // mNetoGravado1CDto, keep their values, so a new per-document total has to be added to this
    // list.
    for (vb::Currency* m :
         {&mImporteFCAnticipo, &mImporteDescuento, &mImporteDescuento1, &mImporteDescuento2, &mImporteDescuento3,
          &mSubtotal, &mImporteIVA, &mImporteIVARec, &mImporteIVA2, &mImporteIVA3, &mImporteNetoDelIVA,
          &mImporteNetoDelIVA1, &mImporteNetoDelIVA2, &mImporteNetoDelIVA3, &mImporteIVAInsumos, &mImporteIVAOtros,
          &mPercepcionIVA, &mPercepcionOTRAS, &mPercepcionIBrutos, &mPercepcionGanancias, &mRetencionGanancias,
          &mImpuestoInterno, &mImpuestoITC, &mNetoGravado, &mNetoNoGravado, &mNetoNOGravadoInsumos, &mTotal,
          &mServiciosSinIVA, &mRepuestosSinIVA, &mOtrosSinIVA, &mTotalM3, &mTotalBL, &mTotalKG}) {
        *m = vb::Currency();
    }
    mCtaPercepcionesOTRAS.clear();
}
