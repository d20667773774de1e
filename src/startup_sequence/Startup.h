#pragma once
// Start-up and shutdown of the program. The main window's load handler calls
// IniciaAplicacion(False, "", "", 3) after giving itself the suite's icon,
// and its unload handler calls FinalizaAplicacion.
//
// When IniciaAplicacion returns, the main connection gDB() is open, the
// configuration is loaded, the lookup instance gConsulta() is set up and its
// query-mask file exists, the user has passed the login check and the
// access-log row is written. A cancelled or failed start-up ends the program
// inside the call through forms::Host().EndProgram (no window unloads and
// FinalizaAplicacion does not run).

#include <cstdint>
#include <string>

// The command line (ProcessCommandLine, ObtieneNombreServidor) and
// ProcedimientoVacio, for the callers that reach them through here.
#include "startup/CommandLine.h"
#include "startup/FormValues.h"

// Operator texts of start-up.
inline constexpr const char* kTituloCartelInicio = "Conectando Base de Datos";
inline constexpr const char* kMsgUsuarioIncorrecto = "El usuario o clave en la base de datos es incorrecto!";
inline constexpr const char* kMsgIntenteloNuevamente = "Intentelo nuevamente";
inline constexpr const char* kMsgUsuarioOClaveIncorrecta = "Usuario o Clave incorrecta";
inline constexpr const char* kMsgDemasiadosIntentos = "Demasiados intentos para iniciar sesión!";
inline constexpr const char* kMsgComuniqueseAdministrador = "Comuniquese con el administrador de sistemas";
inline constexpr const char* kDescripcionLoginFallido = "Intento de inicio de sesion fallido";
// Login attempts through the login dialog after a refused command-line login.
inline constexpr int kIntentosLogin = 3;

// UsaIniSinParametros: with a blank parameter text, build it from the
// settings file. Parametros: the parameter string; "" takes the process
// command line (ProcessCommandLine). ConnString: handed to OpenServerADODB;
// for an Oracle server an empty one is filled in. lCursor: cursor location.
void IniciaAplicacion(bool UsaIniSinParametros, const std::string& Parametros, std::string& ConnString,
                      int32_t lCursor);

// Records the exit time in the access log and releases the shared objects.
void FinalizaAplicacion();

