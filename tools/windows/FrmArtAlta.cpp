// The article window with the members a caller sets before showing it.
#include "DevWindows.h"
#include "articles/FrmArtAlta.h"
#include "suite/App.h"

namespace {

// The initialiser of this constant does the registration, so no other code has to call it.
const bool registrada = RegistraVentanaDesarrollo(
    {"FrmArtAlta", "[--DesdeConsulta 1] [--CodArtNuevo <codigo de barras>] [--Programa <ejecutable, p. ej. COMPRAS>]",
     [](const MiembrosDesarrollo& m) -> MiembrosDesarrollo::Salida {
         // Set before the instance is obtained, so the window sees this program name from its
         // creation on.
         if (m.Tiene("Programa")) suite::App::SetEXEName(m.Valor("Programa"));
         FrmArtAlta& f = FrmArtAlta::Instancia();
         f.DesdeConsulta = m.Valor("DesdeConsulta", "0") == "1";
         f.CodArtNuevo = m.Valor("CodArtNuevo");
         f.Load();
         // Runs after Load, once the window is loaded, and only when a barcode was given.
         if (!f.CodArtNuevo.empty()) f.PonerCodigo();
         f.Show(forms::vbModal);
         // Copied out before LiberaInstancia, because f refers to the instance released there.
         MiembrosDesarrollo::Salida salida{{"pAceptar", f.pAceptar ? "True" : "False"},
                                           {"CodArtNuevo", f.CodArtNuevo},
                                           {"pIdLista", f.pIdLista},
                                           {"pDescription", f.pDescription}};
         FrmArtAlta::LiberaInstancia();
         return salida;
     }});

}  // namespace
