#pragma once
// Program-wide values of the session that the database class reads. The
// start-up and the login dialog set them; the database class only reads them.

#include <string>

// The logged-in application user and password (command line or login
// dialog). The administrator test looks the user up in TA_USUARIOS; the
// parameter dialog of OpenServerADODB shows both.
inline std::string gUsuarioLogeado;
inline std::string gClaveUsuario;

// Setting SS_CONFIDENCIALIDAD is "SI": restricted users read MV_ASIENTOS
// statements through the synonyms too. Loaded at start-up.
inline bool gConfidencialidad = false;

// The installation's database login and password, used when the operator
// picks the connection in the login dialog (the dialog carries the
// application user, not the database login). They are read from the
// installation settings file "instalacion.ini" in the program folder
// (App::Path()), section [BaseDeDatos], keys "Usuario" and "Clave", stored as
// plain text:
//
//   [BaseDeDatos]
//   Usuario=ostrana
//   Clave=secreto
//
// There is no built-in value: a missing file, section or key gives "".
// The file is read on every call.
inline constexpr const char* kArchivoInstalacion = "instalacion.ini";
std::string UsuarioBaseDeDatos();
std::string ClaveBaseDeDatos();
