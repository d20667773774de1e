/*
 * Holds one slot for each suite object; an accessor fills its empty slot and then returns a
 * reference to the same object until ReleaseSuite empties it. The slots sit in a function-local
 * static, so they exist before an accessor reads them, even during another file's static
 * initialisation.
 */
#include "suite/Suite.h"

#include <memory>

namespace suite {
namespace {

struct Instances {
    std::unique_ptr<ClsUtilidades> util;
    std::unique_ptr<ClsFormularios> controles;
    std::unique_ptr<ClsEquipo> equipo;
    std::unique_ptr<ClsArchivoIni> ini;
    std::unique_ptr<ClsVisorConsultas> visor;
    std::unique_ptr<ClsLibreriaAux> aux;
};

Instances& instances() {
    static Instances i;
    return i;
}

template <class T>
T& onFirstUse(std::unique_ptr<T>& slot) {
    if (!slot) slot = std::make_unique<T>();
    return *slot;
}

}  // namespace

ClsUtilidades& gUtil() { return onFirstUse(instances().util); }
ClsFormularios& gControles() { return onFirstUse(instances().controles); }
ClsEquipo& gEquipo() { return onFirstUse(instances().equipo); }
ClsArchivoIni& gIni() { return onFirstUse(instances().ini); }
ClsVisorConsultas& gVisorDatos() { return onFirstUse(instances().visor); }
ClsLibreriaAux& gLibreriaAux() { return onFirstUse(instances().aux); }

// References taken earlier dangle after this, so callers must go through the accessors again.
void ReleaseSuite() {
    Instances& i = instances();
    i.ini.reset();
    i.util.reset();
    i.controles.reset();
    i.equipo.reset();
    i.visor.reset();
    i.aux.reset();
}

}  // namespace suite
