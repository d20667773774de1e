#pragma once
// The common look of the suite's windows: icon and toolbar style, the
// workstation user's skin, font and size, and the main window's status bar.
// All three work late-bound: a control, panel or property the window does
// not have is skipped, and every failing step is passed over.

#include <cstdint>
#include <string>

namespace forms {
class Form;
class StatusBar;
}  // namespace forms

// Skin style chosen for the workstation user and database (setting "Styles"),
// as AplicaEstiloFormulario read it last.
inline int16_t gEstiloSkin = 0;

// The program's icon resource: a file of this name in the program folder.
inline constexpr const char* kRecursoIcono = "ICONTALVORE.ico";
// The icon taken from the current folder when a window has none.
inline constexpr const char* kIconoAlternativo = "talvore.ico";
// The suite's configuration program keeps its own fonts and borders.
inline constexpr const char* kProgramaConfiguracion = "PELUMAR";

// The suite's icon, then StyleBar = gFlatToolbars on the toolbars named
// "Kelvast1", "TBarRep1" and "Util0011" (not on a window named "FRMMDI");
// lets waiting events run once.
void AsignaIconoFormulario(forms::Form& Formulario);

// Loads the skin of the setting "Styles" into the window's "SkinFramework1"
// and applies it; then (not for "FRMMdi" nor in the configuration program)
// gives the standard controls the settings "Font" and "FontSize" -- except
// fonts named "Marlett" or larger than 12 points -- and, with Aplanar,
// flattens text boxes, combo boxes and buttons. Settings are read from the
// workstation settings file under "<USER>_<DATABASE>" + key.
void AplicaEstiloFormulario(forms::Form& Formulario, bool Aplanar);

// Message panel = Mensaje. While the "SERVER" panel is empty, also fills
// widths, server, user, database, till (creating the till's row when the
// till table has none; gCaja "1" when empty) and version.
void InicializaBarraEstado(forms::StatusBar& Barra, const std::string& Mensaje);
