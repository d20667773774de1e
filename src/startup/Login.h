#pragma once
// The login check of an application user against TA_USUARIOS of gDB().

#include <string>

// True when the user may use the program. A known user's name goes into
// gUsuarioLogeado (as passed) and its administrator mark into
// gEsAdministrador, whatever the password. The database's own login (the
// name of the main database) is accepted only with the main connection's
// password, compared exactly, and never when that password is empty.
// Database errors reach the caller.
bool ValidaUsuario(const std::string& NombreUsuario, const std::string& Clave);

// The SISTEMA values of TA_USUARIOS accepted for the running program.
inline constexpr const char* kSistemaVelmor = "VELMOR";
inline constexpr const char* kSistemasSuite[] = {"mq731hx", "OSTR"};
