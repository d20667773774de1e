#pragma once
// The suite's parameter string: how its programs hand the connection and the
// logged-in user over to each other, e.g.
//   " ; @server=S; @dbname=D; @usuario=U; @Password=; @ParametroAdicional=7|V;
//     ostr@ ; @UsuarioLogeado = U; @Caja=3;"
// Pairs of "@key", "=", value and ";", blanks anywhere between the parts,
// keys without regard to case. A value ends at the next ";" and loses every
// "=" and its surrounding blanks. The marker "ostr@" is ignored.
//
// Passwords never travel on a command line: MenuExes hands the password to
// the started program in the environment variable VAR_PASSWORD, and start-up
// reads it from there when the string carries none.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Errors.h"

inline constexpr const char* kVariablePassword = "VAR_PASSWORD";
inline constexpr const char* kMsgOpcionNoImplementada = "Opcion no Implementada!";
inline constexpr const char* kMsgComuniqueseProveedor = "Comuniquese con su proveedor de sistemas";

// Keys in the order the reader takes them.
inline constexpr const char* kClavesParametros[] = {"@ParametroAdicional", "@Menu",     "@Server",
                                                    "@DbName",             "@Usuario",  "@UsuarioLogeado",
                                                    "@Password",           "@Caja"};

// The values of one parameter string.
struct ParametrosInicio {
    std::string ParametroAdicional;
    std::string Menu;
    std::string Server;
    std::string DbName;
    std::string Usuario;
    std::string UsuarioLogeado;  // "@Usuario" when absent or blank
    bool HayPassword = false;    // the key is present
    std::string Password;
    std::string Caja = "1";
    // One error 5 per key (other than "@ParametroAdicional") that has no
    // closing ";"; its value is then empty.
    std::vector<vb::RuntimeError> Errores;
};

// Finds one key: true and its value when present. A key never matches the
// beginning of a longer one ("@Usuario" in "@UsuarioLogeado"), so the order
// of the pairs does not matter. Without a closing ";"
// the value of "@ParametroAdicional" is the 19 characters after the key
// (before the "=" and blanks are removed); any other key raises error 5.
bool ValorParametro(const std::string& Texto, const std::string& Clave, std::string& Valor);

// Reads every key of the string; errors are collected, not raised.
ParametrosInicio LeeParametrosInicio(const std::string& Texto);

// The string MenuExes writes, with an empty password. Raises error 5 when a
// value holds ";" or "@" (it would add or change keys).
std::string ArmaParametrosInicio(const std::string& Servidor, const std::string& DbName,
                                 const std::string& Usuario, const std::string& ParametroAdicional,
                                 const std::string& Caja);

// Starts another program of the suite with this program's connection, user
// and till, and ParametroAdicional as its own parameter; does not wait.
// Programa is "SHELL:" and the program's name (searched in the program
// folder without regard to case), or "SHELL:" and a path. The program runs
// in the program folder, from an argument list (never through a shell),
// with the parameter string as its one argument and the password in
// VAR_PASSWORD. A ParametroAdicional holding a blank is cut to the text
// after its first blank (in the caller's variable too). IdTarea receives the
// new process id, 0 when it could not be started ("Opcion no Implementada!").
void MenuExes(const std::string& Programa, std::string& ParametroAdicional, int32_t& IdTarea);

// The process command line: its arguments, without the program name, as one
// text. The entry point sets it once from argv.
std::string ProcessCommandLine();
void SetProcessCommandLine(std::string linea);

// The server part of a server text: after the first "/" when there is one,
// then before the first ":". "A/B:1433" gives "B"; no blanks are removed.
std::string ObtieneNombreServidor(const std::string& Servidor);
