/*
 * Loads the settings that the program reads as globals, answers a few tax questions from them, and
 * clears loaded values again. CargaConfiguracion makes nearly every assignment a separate error
 * step whose errors are ignored, so a setting that fails leaves its global as it was and the load
 * goes on. The order matters where one value depends on another: the user's row supplies the
 * business unit, and the unit decides the VAT condition. The checks for withholding agents and VAT
 * rates do not use loaded copies but read the settings at each call.
 */
#include "startup/Configuration.h"

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <functional>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/CompanyData.h"
#include "startup/Globals.h"
#include "startup/Settings.h"
#include "startup/SuitePrograms.h"
#include "suite/App.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

// Colours are red + green * 256 + blue * 65536: 230 + 243 * 256 + 255 * 65536 = 16774118.
constexpr int32_t kFondoPorDefecto = 16774118;     // RGB(230, 243, 255)
constexpr int32_t kFondoAlternativo = 15072511;    // RGB(255, 252, 229)
constexpr int32_t kCian = 16776960;                // RGB(0, 255, 255)
// Unit codes are right-aligned in 4 characters, hence the three blanks.
constexpr const char* kUnidadPorDefecto = "   1";

// The text is not trimmed here, so callers that expect surrounding blanks trim it first.
bool EsSi(const std::string& valor) { return vb::EqualsNoCase(valor, "SI"); }

// Set and not "NO": a missing key (one blank) gives False. The setting is
// read once for each test, as the load always did.
bool ActivoNoNo(const std::string& clave) {
    if (vb::Trim(CfgDatos(clave)).empty()) return false;
    return !vb::EqualsNoCase(CfgDatos(clave), "NO");
}

int16_t NumeroCorto(const std::string& texto) { return vb::Variant(NumeroInicialConfiguracion(texto)).toInteger(); }

// Text that yields no amount counts as 0, which is black.
int32_t Color(const std::string& texto) {
    return vb::Variant(ImporteConfiguracion(texto).value_or(vb::Currency())).toLong();
}

void SemillaAleatoria() {
    using namespace std::chrono;
    const auto ahora = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&ahora, &local);
    // The seed is the second of the local day, so 10:00:05 gives 36005.
    std::srand(static_cast<unsigned>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec));
}

// Takes the business unit, the proforma permission and the price classes from the user's row. Each
// column is a step of its own, so one that fails does not stop the others. Without a row the
// globals stay as they were.
void LeeUsuario(vb::ErrorSteps& pasos) {
    ado::Recordset rs;
    std::string sql = "Select * from ta_usuarios  with(nolock)  where Nombre = ?";
    pasos.run([&] { gDB().AbrirRecordsetParam(sql, {vb::Variant(gUsuarioLogeado)}, rs, nullptr, 0, 1, -1, true); });
    bool hayFila = false;
    // When the query failed and the recordset is closed, this step fails too and hayFila stays
    // false.
    pasos.run([&] { hayFila = !rs.Eof(); });
    if (!hayFila) return;
    const auto& util = suite::gUtil();
    pasos.run([&] { gUnidadNegocio = vb::TextOf(util.ValorCampo(rs("UNegocio"))); });
    pasos.run([&] {
        // The user's row can only withdraw the permission: when the general setting is off, the
        // column is not even read.
        if (gUsaFacturaProforma) gUsaFacturaProforma = rs("verproforma").Value().toBool();
    });
    pasos.run([&] {
        gClasesPrecioUsuario = util.QuitaCaracteres(vb::Trim(vb::TextOf(util.ValorCampo(rs("clasepusa")))), ",");
    });
}

void ReparaColores() {
    // Equal colours would make the text invisible. With neither colour set both are 0, and the
    // pair becomes the default background with black letters. GrabaDfg is called before each
    // assignment, so an error there ends the step with that global unchanged.
    if (gColorFondo == gColorLetra) {
        GrabaDfg("CFondo", vb::Variant(kFondoPorDefecto), "", false, "DATOS", true, false);
        gColorFondo = kFondoPorDefecto;
        GrabaDfg("CLetra", vb::Variant(int32_t{0}), "", false, "DATOS", true, false);
        gColorLetra = 0;
    }
    // These two replacements change only the globals; the settings keep the colour they had.
    if (gColorFondo == kCian) gColorFondo = kFondoPorDefecto;
    if (gColorFondo == 0) gColorFondo = kFondoAlternativo;
}

void CondicionIva(vb::ErrorSteps& pasos) {
    // Serves as the fallback: if the unit's condition is not a number, the conversions below
    // raise, the errors are ignored and this value remains.
    pasos.run([&] { gCondIvaEmpresa = NumeroCorto(CfgDatos("CONDIVAEMPRESA")); });
    std::string razon, cuit, inicio, brutos, condicion, puntoVenta, domicilio;
    pasos.run([&] {
        DatosEmpresaUnidadNegocio(gUnidadNegocio, razon, cuit, inicio, brutos, condicion, puntoVenta, domicilio);
    });
    pasos.run([&] { gCondIvaEmpresa = vb::Variant(gCondicionIvaUnidad).toInteger(); });
    // Leaves the load with a condition other than 0 in all cases.
    if (gCondIvaEmpresa == 0) gCondIvaEmpresa = 1;
}

// EsAgenteRetencion / EsAgenteRetencionGanancias: the company setting, then
// the units that have a setting of their own.
bool AgentePorUnidad(bool empresa, bool consultaSiempre, const std::string& prefijo) {
    // With consultaSiempre false the company setting is a precondition and no query is made
    // without it. With true, a unit can be an agent although the company is not.
    if (!empresa && !consultaSiempre) return false;
    ado::Recordset rs;
    // In LIKE an underscore matches any character and the pattern covers the keys of all units, so
    // the loop compares the whole key again. The prefix is part of the SQL text; both callers pass
    // literals.
    std::string sql = "SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE '" + prefijo + "%' AND VALOR='SI'";
    // There is no error step around this, so unlike in the load an error passes to the caller.
    gDB().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // With no unit set to "SI" the company setting holds for all of them. Once some unit has it,
    // only the units listed count, and the others get false.
    if (rs.Eof() && empresa) return true;
    const auto& util = suite::gUtil();
    // The unit is trimmed for the key: "   1" gives "AGENTE_RETPERC_UN_1".
    const std::string propia = prefijo + vb::Trim(gUnidadNegocio);
    for (; !rs.Eof(); rs.MoveNext()) {
        if (vb::EqualsNoCase(vb::Trim(vb::TextOf(util.ValorCampo(rs("Clave")))), propia) &&
            vb::EqualsNoCase(vb::TextOf(util.ValorCampo(rs("Valor"))), "SI")) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CargaConfiguracion(const std::string& Carpeta) {
    vb::ErrorSteps pasos("CargaConfiguracion",
                         [](const vb::RuntimeError&, const std::string&) { return vb::kAnswerIgnore; });
    const auto paso = [&](const std::function<void()>& f) { pasos.run(f); };

    paso(SemillaAleatoria);
    gTablaConfiguracion = "ta_configuracion";

    paso([] { gMostrarStockEnConsultas = EsSi(CfgDatos("MostrarStockenConsultas")); });
    paso([] { gTituloClientes = vb::Trim(CfgDatos("TituloClientes")); });
    paso([] { gTituloProveedores = vb::Trim(CfgDatos("TituloProveedores")); });
    // Carpeta is joined as it is, so it has to end with a separator.
    paso([&] { gRutaTareas = Carpeta + "TVDOCTareas.tlv"; });
    paso([] { gExigeClaveConsultaLikeArticulos = EsSi(CfgDatos("EXIGECLAVECONSULTALIKEARTICULOS")); });
    paso([] { gUsaConsultaLike = EsSi(CfgDatos("UsaConsultaLike")); });
    paso([] { gCantidadDecimales = CfgDatos("CantidadDecimales"); });
    paso([] { gConfidencialidad = EsSi(CfgDatos("SS_CONFIDENCIALIDAD")); });

    paso([] {
        // In a sales program a positive number of decimals for sales replaces the general one read
        // above; zero or a missing value keeps it.
        if (EsProgramaDeVentas(suite::App::EXEName()) && NumeroInicialConfiguracion(CfgDatos("CantidadDecimalesVentas")) > 0) {
            gCantidadDecimales = CfgDatos("CantidadDecimalesVentas");
        }
    });

    paso([] { gUsaMultiplesMonedas = EsSi(CfgDatos("UsaMultilesMonedas")); });
    paso([] { gUsaFacturaProforma = EsSi(CfgDatos("UsaFacturaProforma")); });
    paso([] { gUsaCCosto = EsSi(CfgDatos("USACCOSTO")); });
    paso([] { gUsaStockUdKg = EsSi(CfgDatos("USA_STK_STOCK_UDKG")); });

    // Has to follow the reading of gUsaFacturaProforma, which the user's row may switch off.
    LeeUsuario(pasos);
    // Covers a user without a unit as well as a missing row; the VAT condition below depends on
    // this value.
    if (gUnidadNegocio.empty()) gUnidadNegocio = kUnidadPorDefecto;

    paso([] { gUnidadM3 = vb::Trim(CfgDatos("UNIDADDEMEDIDA_M3")); });
    paso([] { gUnidadBL = vb::Trim(CfgDatos("UNIDADDEMEDIDA_BL")); });
    paso([] { gUnidadKG = vb::Trim(CfgDatos("UNIDADDEMEDIDA_KG")); });
    paso([] { gPeriodo = NumeroCorto(CfgDatos("PERIODO")); });
    paso([] { gRazonSocialPorUnidad = EsSi(vb::Trim(CfgDatos("RazonSocialPorUneg"))); });
    paso([] { gValidaCodigoBarra = EsSi(vb::Trim(CfgDatos("VALIDACODIGOBARRA"))); });
    paso([] { gColorFondo = Color(CfgDatos("CFondo")); });
    paso([] { gColorLetra = Color(CfgDatos("CLetra")); });
    paso(ReparaColores);

    // Only "NO" turns this off. A missing setting counts as on, the opposite of ActivoNoNo.
    paso([] { gModuloOrdenDeTrabajo = !vb::EqualsNoCase(vb::Trim(CfgDatos("ModuloOrdenDeTrabajo")), "NO"); });
    paso([] { gVentasModificaCPrecio = ActivoNoNo("V_ModificaCPrecio"); });
    paso([] { gComprasModificaCPrecio = ActivoNoNo("C_ModificaCPrecio"); });
    paso([] { gMaderera = ActivoNoNo("MADERERA"); });
    paso([] { gMadTiras = vb::Trim(CfgDatos("MAD_TIRAS")); });
    paso([] { gMadP2 = vb::Trim(CfgDatos("MAD_P2")); });
    paso([] { gMadML = vb::Trim(CfgDatos("MAD_ML")); });
    paso([] { gMadM2 = vb::Trim(CfgDatos("MAD_M2")); });
    paso([] { gMadHojas = vb::Trim(CfgDatos("MAD_HOJAS")); });
    paso([] { gMadMLP2 = vb::Trim(CfgDatos("MAD_ML_P2")); });
    paso([] { gMadM2P2 = vb::Trim(CfgDatos("MAD_M2_P2")); });
    paso([] { gMadMLM2 = vb::Trim(CfgDatos("MAD_ML_M2")); });
    paso([] { gCuentaCtroDist = vb::Trim(CfgDatos("CuentaCtroDist")); });
    paso([] { gMaxDto = CfgImporte("MaxDto"); });
    paso([] { gMaxDtoProforma = CfgImporte("MaxDtoProforma"); });
    paso([] { gPideClaveStockNeg = ActivoNoNo("PideClave_StockNeg"); });
    paso([] { gPideClaveMarkUpBase = ActivoNoNo("PideClave_MarkUpBase"); });
    paso([] { gPideClaveLimiteCredito = ActivoNoNo("PideClave_LimiteCredito"); });
    paso([] { gBloqueoActivo = EsSi(CfgDatos("SS_BloqueoActivo")); });
    paso([] { gUtilizarFechaDia = EsSi(CfgDatos("UTILIZARFECHADIA")); });
    paso([] { gAsignacionAutomaticaDeLoteING = EsSi(CfgDatos("AsignacionAutomaticaDeLoteING")); });
    paso([] { gAsignacionAutomaticaDeLoteINGOP = EsSi(CfgDatos("AsignacionAutomaticaDeLoteINGOP")); });

    // Runs after the business unit is settled, because the condition is looked up for that unit.
    CondicionIva(pasos);

    paso([] {
        gTopDefault = CfgDatos("Top_Default");
        if (vb::Trim(gTopDefault).empty()) gTopDefault = "1000";
    });
}

bool EsAlicuotaIvaValida(float Alicuota) {
    // Currency keeps four decimals, which removes the noise of a float: 2.7f is about 2.70000005
    // as a double and becomes 2.7000, equal to a setting of 2.7.
    const vb::Currency buscada = vb::Currency::fromDouble(static_cast<double>(Alicuota));
    for (const char* clave : {"PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2"}) {
        if (CfgImporte(clave) == buscada) return true;
    }
    return false;
}

bool EsAgenteRetencion() { return AgentePorUnidad(EsSi(CfgDatos("AGENTEDERETENCION")), false, "AGENTE_RETPERC_UN_"); }

// Asks the units even when the company setting is off, unlike EsAgenteRetencion.
bool EsAgenteRetencionGanancias() {
    return AgentePorUnidad(EsSi(CfgDatos("AGENTEDERETENCIONGAN")), true, "AGENTE_RETGAN_UN_");
}

// A load leaves a global untouched when its step fails, so clearing these first keeps values of an
// earlier load from lingering in them.
void ResetConfiguracion() {
    OlvidaAvisosConfiguracion();
    gTablaConfiguracion.clear();
    gMostrarStockEnConsultas = false;
    gTituloClientes.clear();
    gTituloProveedores.clear();
    gRutaTareas.clear();
    gExigeClaveConsultaLikeArticulos = false;
    gUsaConsultaLike = false;
    gCantidadDecimales.clear();
    gUsaMultiplesMonedas = false;
    gUsaFacturaProforma = false;
    gUsaCCosto = false;
    gUsaStockUdKg = false;
    gUnidadNegocio.clear();
    gClasesPrecioUsuario.clear();
    gUnidadM3.clear();
    gUnidadBL.clear();
    gUnidadKG.clear();
    gPeriodo = 0;
    gRazonSocialPorUnidad = false;
    gValidaCodigoBarra = false;
    // False holds only until the next load, where a missing setting turns it on.
    gModuloOrdenDeTrabajo = false;
    gVentasModificaCPrecio = false;
    gComprasModificaCPrecio = false;
    gMaderera = false;
    gMadTiras.clear();
    gMadP2.clear();
    gMadML.clear();
    gMadM2.clear();
    gMadHojas.clear();
    gMadMLP2.clear();
    gMadM2P2.clear();
    gMadMLM2.clear();
    gCuentaCtroDist.clear();
    gMaxDto = vb::Currency();
    gMaxDtoProforma = vb::Currency();
    gPideClaveStockNeg = false;
    gPideClaveMarkUpBase = false;
    gPideClaveLimiteCredito = false;
    gBloqueoActivo = false;
    gUtilizarFechaDia = false;
    gAsignacionAutomaticaDeLoteING = false;
    gAsignacionAutomaticaDeLoteINGOP = false;
    // A load does not leave 0 here, so 0 shows that none has run since the reset.
    gCondIvaEmpresa = 0;
    gCondicionIvaUnidad.clear();
    gTopDefault.clear();
}
