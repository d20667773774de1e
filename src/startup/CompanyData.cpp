/*
 * Fills the company details that documents print in two passes: first from the unit's row and the
 * settings keyed by that unit, then from the company-wide settings for items still empty. Since
 * the second pass tests for emptiness, text already in the caller's variables can survive it. The
 * VAT condition ends up in two globals as well.
 */
#include "startup/CompanyData.h"

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/Configuration.h"
#include "startup/Settings.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

}  // namespace

void DatosEmpresaUnidadNegocio(const std::string& UnidadNegocio, std::string& RazonSocial, std::string& Cuit,
                               std::string& InicioActividades, std::string& IngresosBrutos,
                               std::string& CondicionIva, std::string& PuntoVenta, std::string& Domicilio) {
    const auto& util = suite::gUtil();
    ado::Recordset rs;
    if (!UnidadNegocio.empty()) {
        const std::string codigo = util.FormatoCodigo(std::string_view(UnidadNegocio), 4);
        if (gDB().ExisteEnTabla("v_ta_unidadNegocio", codigo, "codigo", &rs, 8, "", true)) {
            RazonSocial = vb::TextOf(util.ValorCampo(rs("razon_social")));
            Cuit = vb::TextOf(util.ValorCampo(rs("Cuit")));
            if (!Cuit.empty()) {
                // The row is looked up by the code padded to 4 characters, but the settings use
                // the trimmed code: "   1" reads INICIO_ACTIVIDADES_UN_1.
                const std::string u = vb::Trim(UnidadNegocio);
                InicioActividades = vb::Trim(CfgDatos("INICIO_ACTIVIDADES_UN_" + u));
                IngresosBrutos = vb::Trim(CfgDatos("INGRESOS_BRUTOS_UN_" + u));
                CondicionIva = vb::Trim(CfgDatos("CONDICIONIVA_UN_" + u));
                Domicilio = vb::Trim(CfgDatos("DOMICILIO_UN_" + u));
            } else {
                // Without a tax number of its own the unit also loses its name, so that the
                // company-wide values below replace them together.
                RazonSocial.clear();
                InicioActividades.clear();
                IngresosBrutos.clear();
                CondicionIva.clear();
                Domicilio.clear();
            }
            // Taken whether or not the unit has a tax number; it has no company-wide fallback.
            PuntoVenta = vb::Trim(vb::TextOf(util.ValorCampo(rs("PDV"))));
        }
    }
    if (RazonSocial.empty()) RazonSocial = CfgDatos("NOMBRE");
    if (Cuit.empty()) Cuit = CfgDatos("cuit");
    if (CondicionIva.empty()) CondicionIva = CfgDatos("CONDIVAEMPRESA");
    if (InicioActividades.empty()) InicioActividades = vb::Trim(CfgDatos("INICIOACTIVIDADES"));
    if (IngresosBrutos.empty()) IngresosBrutos = vb::Trim(CfgDatos("NROINGRESOSBRUTOS"));
    if (Domicilio.empty()) {
        Domicilio = CfgDatos("CALLE") + " " + CfgDatos("NUMERO") + "  " + CfgDatos("PISO") + " " + CfgDatos("Departamento");
    }
    gCondicionIvaUnidad = CondicionIva;
    gCondIvaEmpresa = vb::Variant(CondicionIva).toInteger();
}
