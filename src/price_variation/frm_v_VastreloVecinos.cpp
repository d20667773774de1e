// The work the window hands to the rest of the program: the article filter
// dialog, the rubro lookup, the replication of a stored row, the re-costing
// of the composed articles of a changed ingredient and the grid of updated
// rows.

#include <memory>
#include <string>

#include "lookup/FrmFiltrosCarga.h"
#include "lookup/Lib_ClsCons3.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "propagation/FrmConfirmar.h"
#include "propagation/ModGruposEmp.h"
#include "startup/Formatting.h"
#include "startup/Globals.h"
#include "suite/Suite.h"

// Runs a fresh filter dialog and copies its choices out before the unique_ptr destroys it. An
// empty Where leaves the other fields of the result at their defaults.
frm_v_Vastrelo::FiltroElegido frm_v_Vastrelo::AbreFiltroArticulos() {
    auto dialogo = std::make_unique<FrmFiltrosCarga>();
    dialogo->FiltroArticulos = true;
    // The modal call returns only once the dialog is closed or hidden. The object itself still
    // exists, so its Where and text boxes can be read below.
    dialogo->Show(forms::vbModal);
    FiltroElegido elegido;
    elegido.Where = dialogo->Where;
    if (!elegido.Where.empty()) {
        // The boxes form a control array, so the position is looked up by column name on each read
        // instead of being fixed here.
        auto texto = [&](const char* columna) {
            return dialogo->TxtFields(suite::gControles().IndiceCampo(columna, dialogo->TxtFields)).Text();
        };
        elegido.Familias = texto("familias");
        elegido.Marcas = texto("marcas");
        elegido.Proveedores = texto("Proveedores");
        elegido.Rubros = texto("Rubros");
        elegido.Articulos = texto("Articulos");
    }
    // Must follow the reads above; skipped when the dialog has already unloaded itself.
    if (dialogo->IsLoaded()) dialogo->Unload();
    return elegido;
}

std::string frm_v_Vastrelo::BuscaRubro() {
    // The lookup object comes from outside and keeps its settings, so CampoDevuelto is set before
    // the search and ValorDevuelto read right after it.
    Lib_ClsCons3& consulta = gConsulta();
    consulta.CampoDevuelto = "IdRubro";
    consulta.ConsultaSearch("V_TA_RUBROS", consulta.CmpsDevueltos, "", "", "", "", false, "");
    return consulta.ValorDevuelto;
}

void frm_v_Vastrelo::Replica(const std::string& Tabla, int32_t Operacion, const std::string& Condicion) {
    // The call gets a local copy, so nothing done to that argument can reach the caller's string.
    std::string tabla = Tabla;
    ActualizaGEmpresas(tabla, Operacion, "", "", "", "", "", "", Condicion, "", 0);
}

// Drives the confirmation form by calling its handlers directly: the article and the Insumos flag
// go in first, then activation, then the authorise click. The values set here are not restored
// afterwards.
void frm_v_Vastrelo::EntregaInsumo(const std::string& IdArticulo) {
    FrmConfirmar& confirmar = FrmConfirmar::Instancia();
    confirmar.ArticuloPrincipal = IdArticulo;
    confirmar.Insumos = true;
    confirmar.Form_Activate();
    // Set before the click handler, so the handler runs with the flag on.
    confirmar.EnSilencio = true;
    confirmar.cmdAutorizar_Click();
}

void frm_v_Vastrelo::MuestraActualizados(const std::string& Sentencia, const std::string& Cadena,
                                         const std::string& Titulo) {
    suite::ClsVisorConsultas& visor = suite::gVisorDatos();
    visor.DecimalesImporte = DecimalesConfigurados();
    visor.MuestraConsulta(Sentencia, Cadena, Titulo);
}
