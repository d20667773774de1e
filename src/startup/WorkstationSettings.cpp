/*
 * Reads and writes this workstation's settings through gIni, with section names built from the
 * machine and user names. The general settings use gSeccionIni, which start-up must fill from
 * ArmaSeccionIni before they are read, while the database section is built afresh on each read.
 */
#include "startup/WorkstationSettings.h"

#include "runtime/Strings.h"
#include "startup/Globals.h"
#include "suite/Suite.h"
#include "startup/Settings.h"

namespace {

std::string SinBarras(const std::string& texto) { return suite::gUtil().QuitaCaracteres(texto, "|"); }

}  // namespace

std::string SeccionEquipoUsuario() {
    return vb::UCase(suite::gEquipo().NombreEquipo()) + "|" + vb::UCase(suite::gEquipo().UsuarioEquipo());
}

std::string ArmaSeccionIni() { return RecortaSeccionIni(SeccionEquipoUsuario()); }

std::string RecortaSeccionIni(const std::string& seccion) {
    // The trimmed length decides but the untrimmed text is cut: 55 characters of which 6 are
    // trailing blanks count as 49 and come back whole.
    if (vb::Len(vb::Trim(seccion)) > kLargoSeccionIni) return vb::Left(seccion, kLargoSeccionIni);
    return seccion;
}

double LeeFlatToolbars() {
    return NumeroInicialConfiguracion(suite::gIni().LeeIni(kArchivoIni, gSeccionIni, "FlatToolbars", "1"));
}

BaseDeDatosIni LeeBaseDeDatosIni() {
    // The suffix is joined without a separator: "PC1|ANA" gives "PC1|ANABaseDeDatos".
    const std::string seccion = SeccionEquipoUsuario() + "BaseDeDatos";
    auto lee = [&](const char* clave) { return SinBarras(suite::gIni().LeeIni(kArchivoIni, seccion, clave, "")); };
    BaseDeDatosIni base;
    base.Servidor = lee("Servidor");
    base.DbName = lee("DbName");
    // The installation has no default application user or password.
    base.Usuario = suite::gUtil().DecodificaTexto(lee("Usuario"));
    // Bars are removed by lee before the decoding, so DecodificaTexto does not receive them.
    base.UserPassWord = suite::gUtil().DecodificaTexto(lee("UserPassWord"));
    return base;
}

std::string ParametrosDesdeIni() {
    const BaseDeDatosIni base = LeeBaseDeDatosIni();
    return "@server=" + base.Servidor + "; @dbname= " + base.DbName + "; @usuario= " + base.Usuario +
           "; @Password= " + base.UserPassWord + "; @ParametroAdicional=; @Caja=1;ostr@";
}

bool LeeMantenerValores() {
    const std::string valor =
        suite::gIni().LeeIni(kArchivoIni, gSeccionIni + "LimpiarPantallaDeArticulos", "Valor", "0");
    // Any number other than 0 counts as keep, although GrabaMantenerValores writes just "1" or
    // "0".
    return NumeroInicialConfiguracion(valor) != 0;
}

void GrabaMantenerValores(bool Mantener) {
    suite::gIni().GrabaIni(kArchivoIni, gSeccionIni + "LimpiarPantallaDeArticulos", "Valor", Mantener ? "1" : "0");
}
