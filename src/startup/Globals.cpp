/*
 * Keeps the one progress sign, built when first asked for, and restores the process-wide values to
 * their initial state.
 */
#include "startup/Globals.h"

#include <memory>

#include "startup/ProgressSign.h"

namespace {

std::unique_ptr<Dll_Display>& Cartel() {
    static std::unique_ptr<Dll_Display> cartel;
    return cartel;
}

}  // namespace

Dll_Display& gCartel() {
    if (!Cartel()) Cartel() = std::make_unique<Dll_Display>();
    return *Cartel();
}

void ReleaseCartel() { Cartel().reset(); }

void ResetGlobals() {
    gSeccionIni.clear();
    gFlatToolbars = 0;
    gParametroAdicional.clear();
    gMenu.clear();
    gCaja.clear();
    gColorLetra = 0;
    gColorFondo = 16777215;
    gTimeOut = 45;
    gEsAdministrador = false;
    gIdControlAcceso = 0;
    gSentencias.clear();
    gArchivoAyuda.clear();
    gUsuarioLogeado.clear();
    gClaveUsuario.clear();
    // This destroys the sign, so a reference obtained earlier from gCartel must not be used
    // afterwards; the next call builds a new one.
    ReleaseCartel();
}
