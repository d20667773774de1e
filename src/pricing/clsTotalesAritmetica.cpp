// Currency conversion, VAT, discount and letter arithmetic of the pricing
// class. Products with a rate or percentage are formed in floating point and
// turned into currency once (half to even); sums stay exact.

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Constants.h"
#include "forms/Host.h"
#include "pricing/FrmMvVentasTotales.h"
#include "pricing/clsTotales.h"
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "startup/ServerServices.h"
#include "suite/Suite.h"

namespace {

// Compares without regard to case, so "b" counts as "B".
bool EsLetra(const std::string& letra, const char* valor) { return vb::EqualsNoCase(letra, valor); }

vb::Currency Producto(vb::Currency importe, double factor) { return vb::Currency::fromDouble(importe.toDouble() * factor); }

// The document date as text: ISO, or the workstation's date and time.
vb::DateTime FechaDeTexto(const std::string& texto) {
    // ISO is tried first. Its failure is swallowed so that the workstation's format gets a turn,
    // and text that fits neither raises TypeMismatch instead of yielding a default date.
    const std::string t = vb::Trim(texto);
    try {
        return vb::DateTime::fromIso(t);
    } catch (const vb::RuntimeError&) {
    }
    if (auto fecha = vb::ReadDateText(t, vb::Locale::current())) return *fecha;
    vb::Raise(vb::err::TypeMismatch);
}

}  // namespace

// Passes -1 as the rate, which the longer overload takes as "look it up", and an empty date, which
// it replaces with the server's. The rate, its id and the date found are dropped.
vb::Currency clsTotales::ImporteMoneda(vb::Currency Importe, bool& lHayError, const std::string& Moneda) {
    vb::Currency cotizacion = vb::Currency::fromLong(-1);
    int32_t idCotizacion = 0;
    std::string fecha;
    return ImporteMoneda(Importe, lHayError, Moneda, cotizacion, idCotizacion, fecha);
}

vb::Currency clsTotales::ImporteMoneda(vb::Currency Importe, bool& lHayError, const std::string& Moneda,
                                       vb::Currency& Cotizacion, int32_t& IdCotizacion, std::string& Fecha) {
    // The date filled in here goes back to the caller, also when no quotation has to be read.
    if (vb::Trim(Fecha).empty()) Fecha = vb::DateText(FechaServidor(), vb::Locale::current());
    const std::string moneda = vb::Trim(Moneda);
    if (moneda == "1") Cotizacion = vb::Currency::fromLong(1);
    // A rate other than -1 is the caller's own and is used as given, without a query and without
    // touching IdCotizacion. Code "1" is the base currency, at rate 1.
    if (Cotizacion != vb::Currency::fromLong(-1) || moneda == "1") return Importe * Cotizacion;

    // The quotation in force at the date: the latest one at or before it.
    std::string sql =
        "SELECT TOP 1 * FROM TA_COTIZACION  with(nolock)  WHERE FECHA_HORA <= ? ORDER BY FECHA_HORA DESC";
    ado::Recordset rs;
    gDB().AbrirRecordsetParam(sql, {vb::Variant(FechaDeTexto(Fecha))}, rs);
    // State 0 is a closed recordset, so only an open one that has no row is closed here.
    if (rs.State() == 0 || rs.Eof()) {
        if (rs.State() != 0) gDB().CierraRecordset(rs);
        IdCotizacion = 0;
        const std::string nombre =
            vb::TextOf(gDB().DatosTabla("TA_MONEDAS", Moneda, "DESCRIPCION", "CODIGO", 8, "", true, false));
        forms::MsgBox("No se ha informado la cotización de " + nombre + ", para el dia " + Fecha +
                          " por favor carguelo y vuelvalo a intentar!!!",
                      forms::vbCritical | forms::vbOKOnly, "Aviso al operador!!!");
        // The flag is only ever raised, never cleared, so the caller must set it to false
        // beforehand and test it afterwards: the zero returned is not a price.
        lHayError = true;
        return {};
    }
    auto& util = suite::gUtil();
    // Codes are stored right-aligned ("   2"); the rate column is named by the bare code.
    Cotizacion = util.ConvierteAMoneda(util.ValorCampo(rs("MONEDA" + moneda)));
    // A rate of zero becomes 1, which leaves the amount unchanged instead of wiping it out.
    if (Cotizacion == vb::Currency()) Cotizacion = vb::Currency::fromLong(1);
    IdCotizacion = util.ConvierteAEntero(util.ValorCampo(rs("Id")));
    gDB().CierraRecordset(rs);
    return Importe * Cotizacion;
}

// Only the tax goes through floating point; the base is added exactly. 100 at 21 gives 100 + 21 =
// 121.
vb::Currency clsTotales::ImporteConIva(vb::Currency Importe, double Alic) {
    return Importe + Producto(Importe, Alic / 100);
}

// Takes out VAT already contained in the amount: 121 at 21 is 121 / 1.21 = 100. A rate of -100
// makes the divisor zero and raises, since a floating-point division would not stop by itself.
vb::Currency clsTotales::ImporteSinAlicIva(vb::Currency Importe, double Alic) {
    const double divisor = Alic / 100 + 1;
    if (divisor == 0) vb::Raise(vb::err::DivisionByZero);
    return vb::Currency::fromDouble(Importe.toDouble() / divisor);
}

// Returns the tax alone, as an unrounded double. A rate of 0 means "use gAlicIVA", so a zero rate
// cannot be asked for here.
double clsTotales::ImporteIVA(vb::Currency Importe, double TasaIVA) {
    const double tasa = TasaIVA != 0 ? TasaIVA : gAlicIVA;
    return Importe.toDouble() * tasa / 100;
}

// Only conditions "2" and "6" carry this tax; others get zero. A positive rate passed in wins,
// while zero or a negative one falls back on gAlicIvaRec.
vb::Currency clsTotales::ImporteIVAREC(vb::Currency Importe, vb::Currency AlicuotaIREC) {
    const std::string& condicion = VentanaTotales().pCondicionIVA;
    if (condicion != "2" && condicion != "6") return {};
    if (AlicuotaIREC > vb::Currency()) return vb::Currency::fromDouble((Importe * AlicuotaIREC).toDouble() / 100);
    return vb::Currency::fromDouble(Importe.toDouble() * gAlicIvaRec / 100);
}

vb::Currency clsTotales::ImportePercep5329() { return {}; }

// Returns the discount itself, not the reduced amount: 200 at 10 gives 20. A negative percent
// gives a negative result.
vb::Currency clsTotales::ImportePorcentajeDto(vb::Currency Importe, double PorcDto) {
    if (PorcDto == 0 || Importe == vb::Currency()) return {};
    return vb::Currency::fromDouble(Importe.toDouble() * PorcDto / 100);
}

// Returns what is left after the discount: 200 at 10 gives 180.
vb::Currency clsTotales::ImporteMenosPorcDto(vb::Currency Importe, double PorcDto) {
    if (PorcDto == 0 || Importe == vb::Currency()) return Importe;
    return Importe - vb::Currency::fromDouble(Importe.toDouble() * PorcDto / 100);
}

// The letter is also an output. With mPreciosFinales set, any letter other than B or C comes back
// to the caller as "B", and 121 under letter A at 21 returns 100.
vb::Currency clsTotales::ImporteSinIvaSegunLetra(vb::Currency Importe, std::string& letra, bool Exento,
                                                 bool ClienteExento, double Alic) {
    // Called before gAlicIVA is read as the fallback rate below.
    VerAlicIVA();
    const double tasa = Alic != 0 ? Alic : gAlicIVA;
    const bool conIva = EsLetra(letra, "B") || EsLetra(letra, "C");
    if (!conIva && mPreciosFinales) letra = "B";
    // An exempt client keeps the amount whole unless mPreciosFinales is set, while Exento or
    // mPreciosFinalesNeto prevents the split in every case.
    if ((EsLetra(letra, "B") || EsLetra(letra, "C")) && !Exento && !mPreciosFinalesNeto &&
        (!ClienteExento || mPreciosFinales)) {
        return ImporteSinAlicIva(Importe, tasa);
    }
    return Importe;
}

// Adds VAT for letter B alone; C and the others return the amount as it came. The letter is not
// changed here.
vb::Currency clsTotales::ImporteConIvaSegunLetra(vb::Currency Importe, const std::string& letra, bool Exento,
                                                 bool ClienteExentoIVA, double Alic) {
    const double tasa = Alic != 0 ? Alic : gAlicIVA;
    // An amount exempt from VAT never receives it, whatever the letter.
    if (EsLetra(letra, "B") && !ClienteExentoIVA && !Exento) return ImporteConIva(Importe, tasa);
    return Importe;
}
