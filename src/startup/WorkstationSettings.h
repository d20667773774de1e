#pragma once
// The workstation settings file "MQ731hx.INI" (one file whatever the case of
// its name), read and written through the suite library's gIni in the
// program folder. Every read passes its default, so a missing file, section
// or key gives the default.
//
// Sections: gSeccionIni (workstation "|" user, cut to 50 characters) for the
// toolbar style and the article window's keep-values flag; workstation "|"
// user + "BaseDeDatos" (never cut) for the settings-file start-up; user "_"
// database + "Font" / "FontSize" / "Styles" for the window styling.

#include <string>

inline constexpr const char* kArchivoIni = "MQ731hx.INI";
inline constexpr int kLargoSeccionIni = 50;

// Workstation name and user in upper case joined by "|" (never cut).
std::string SeccionEquipoUsuario();
// The value of gSeccionIni: SeccionEquipoUsuario() through RecortaSeccionIni.
std::string ArmaSeccionIni();
// The section cut to its first 50 characters when, trimmed, it is longer.
std::string RecortaSeccionIni(const std::string& Seccion);

// "FlatToolbars" of gSeccionIni as a number (default "1"; a text without a
// leading number counts as 0).
double LeeFlatToolbars();

// The database section of the settings-file start-up, every "|" removed,
// the user and password decoded.
struct BaseDeDatosIni {
    std::string Servidor;
    std::string DbName;
    std::string Usuario;
    std::string UserPassWord;
};
BaseDeDatosIni LeeBaseDeDatosIni();

// The parameter string built from that section, for a start-up without one:
// "@server=S; @dbname= D; @usuario= U; @Password= P; @ParametroAdicional=; @Caja=1;ostr@".
std::string ParametrosDesdeIni();

// The article window's "&Mantener valores al grabar": key "Valor" of
// gSeccionIni + "LimpiarPantallaDeArticulos", "1" keep, "0" clear (default).
bool LeeMantenerValores();
void GrabaMantenerValores(bool Mantener);
