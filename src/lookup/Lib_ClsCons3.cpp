#include "lookup/Lib_ClsCons3.h"

#include <memory>

namespace {

std::unique_ptr<Lib_ClsCons3>& Instancia() {
    static std::unique_ptr<Lib_ClsCons3> instancia;
    return instancia;
}

}  // namespace

Lib_ClsCons3& gConsulta() {
    if (!Instancia()) Instancia() = std::make_unique<Lib_ClsCons3>();
    return *Instancia();
}

void ResetConsulta() { Instancia().reset(); }
