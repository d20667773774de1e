#pragma once
// The program-wide instances of the suite library, each created on first
// use. ReleaseSuite drops them (shutdown, and tests that need a fresh state);
// the next use creates a new one.

#include "suite/App.h"
#include "suite/ClsArchivoIni.h"
#include "suite/ClsDialogoArchivo.h"
#include "suite/ClsEquipo.h"
#include "suite/ClsFormularios.h"
#include "suite/ClsLibreriaAux.h"
#include "suite/ClsUtilidades.h"
#include "suite/ClsVisorConsultas.h"

namespace suite {

ClsUtilidades& gUtil();
ClsFormularios& gControles();
ClsEquipo& gEquipo();
ClsArchivoIni& gIni();
ClsVisorConsultas& gVisorDatos();
ClsLibreriaAux& gLibreriaAux();

void ReleaseSuite();

}  // namespace suite
