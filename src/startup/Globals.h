#pragma once
// Process-wide state of the global module that start-up fills: one value per
// process. Objects are created on first use (functions returning a
// reference); ResetGlobals brings every value back to its state at process
// start, for tests.
//
// The logged-in user and password (gUsuarioLogeado, gClaveUsuario) live with
// the database class in database/Session.h, included here so that every
// user of the global module sees them.

#include <cstdint>
#include <string>
#include <vector>

#include "database/Session.h"

class Dll_Display;

// Section of this workstation and user in the settings file "MQ731hx.INI":
// upper-case workstation name, "|", upper-case workstation user, at most 50
// characters.
inline std::string gSeccionIni;
// Toolbar style read from the settings file ("FlatToolbars", default 1).
// Windows styled before start-up read it get 0.
inline double gFlatToolbars = 0;

// Command-line values (see CommandLine.h).
inline std::string gParametroAdicional;  // this program: list id "|" list type
inline std::string gMenu;
inline std::string gCaja;  // the till number; "1" when the key is absent

// Text and background colour of the entry field that has the focus; black
// and white until the configuration load replaces them.
inline int32_t gColorLetra = 0;
inline int32_t gColorFondo = 16777215;

// Command timeout of the main connection in seconds (statistics setting
// "TimeOut", 45 when unset).
inline int16_t gTimeOut = 45;

// The logged-in user's row in TA_USUARIOS has its administrator mark.
inline bool gEsAdministrador = false;

// Id of this run's row in Control_Acceso; 0 while none was written.
inline int32_t gIdControlAcceso = 0;

// Statement list the access-log entry builds its insert in.
inline std::vector<std::string> gSentencias;

// The application's help file: the program folder + "htmlhelp/ostranaplus.chm".
inline std::string gArchivoAyuda;

// The progress sign, created on first use; ReleaseCartel drops it (shutdown).
Dll_Display& gCartel();
void ReleaseCartel();

// Back to the state of a new process: the values above, the progress sign
// dropped. The database instances, the suite library objects and the lookup
// instance have resets of their own (ResetDatabaseInstances,
// suite::ReleaseSuite, ResetConsulta).
void ResetGlobals();
