/*
 * Looks up the installation's database login and password in one settings section, with a new
 * reader object on each call.
 */
#include "database/Session.h"

#include "suite/ClsArchivoIni.h"

namespace {
constexpr const char* kSeccion = "BaseDeDatos";
}  // namespace

std::string UsuarioBaseDeDatos() {
    return suite::ClsArchivoIni().LeeIni(kArchivoInstalacion, kSeccion, "Usuario");
}

std::string ClaveBaseDeDatos() {
    return suite::ClsArchivoIni().LeeIni(kArchivoInstalacion, kSeccion, "Clave");
}
