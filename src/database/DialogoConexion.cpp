/*
 * Stores the installed dialog hooks in a function-local static, ready even for calls during static
 * initialisation, and tests each hook before calling it, since an empty std::function throws.
 */
#include "database/DialogoConexion.h"

namespace {

DialogoConexion& Instalado() {
    static DialogoConexion dialogo;
    return dialogo;
}

}  // namespace

void InstalaDialogoConexion(DialogoConexion dialogo) { Instalado() = std::move(dialogo); }

DatosConexion PideDatosConexion(const std::string& Base, const std::string& Servidor) {
    return Instalado().Pide ? Instalado().Pide(Base, Servidor) : DatosConexion{};
}

void OcultaDialogoConexion() {
    if (Instalado().Oculta) Instalado().Oculta();
}

void LiberaDialogoConexion() {
    if (Instalado().Libera) Instalado().Libera();
}
