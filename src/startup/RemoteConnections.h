#pragma once
// The statistics connection gDBEstadisticas() with the main connection's
// command timeout, and the reachability test of a point of sale (or of the
// remote statistics server) on gDBRemota().
//
// The statistics database's name, login and password and the defaults of
// the remote statistics servers are installation settings, read from
// "instalacion.ini" in the program folder (there is no built-in value):
//
//   [Estadisticas]
//   Base=ESTADISTICAS
//   Usuario=...
//   Clave=...
//   [EstadisticasRemotas]        ; defaults of the eight remote keys
//   grServer=...   grdbname=...   gruser=...   grpass=...
//   grServer1=...  grdbname1=...  gruser1=...  grpass1=...
//
// The remote defaults are used in memory only: a blank remote key is stored
// in the statistics settings table with an empty value, never with the
// default password.

#include <string>

// Seconds when the statistics setting "TimeOut" is missing, 0 or unreadable.
inline constexpr int kTimeOutPredeterminado = 45;
// Command timeout of a connection opened by the reachability test.
inline constexpr int kTimeOutRemoto = 360;
inline constexpr const char* kPuertoMySql = "3306";

struct BaseEstadisticasIni {
    std::string Base;
    std::string Usuario;
    std::string Clave;
};
BaseEstadisticasIni LeeBaseEstadisticasIni();
// The default of one remote key ("grServer" ... "grpass1"); "" when unset.
std::string DefectoClaveRemota(const std::string& Clave);

// Opens gDBEstadisticas() on the main server and sets gTimeOut from its
// setting "TimeOut" (creating the key with 0 when missing; 45 when 0).
// Every failure is passed over: gTimeOut stays 45.
void ConectaBaseEstadisticas();

// True when gDBRemota() is connected afterwards. Port "3306" answers False
// at once. With a server: connects to it, and for a CodigoTPV records in
// V_TA_TPV whether it answered (and, when not, the pending-data flags of the
// running program's role). With an empty server: the remote statistics
// server, then its alternate. The seventh argument has no effect.
bool ConexionBaseRemota(const std::string& Servidor, const std::string& Base, const std::string& Usuario,
                        const std::string& Clave, const std::string& CodigoTPV, const std::string& Puerto,
                        bool SinEfecto = true);
