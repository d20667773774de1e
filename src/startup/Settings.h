#pragma once
// Reader and writers of the configuration table TA_CONFIGURACION: one row
// per setting (Grupo, Clave, Valor, ValorAux, PoliticaNegocio). `Cfg` and
// `GrabaDfg` work on the main database gDB(), `CfgTV` and `GrabaCfgTV` on
// the statistics database gDBEstadisticas(). Flags are stored as "SI";
// numbers, colours and codes as text that the callers convert.
//
// Group "DATOS" (any case) matches the key alone, so the first row the
// server returns for the key wins; any other group adds a group condition.
// Keys and groups enter the statements as bound parameters.

#include <optional>
#include <string>

#include "runtime/Currency.h"
#include "runtime/Variant.h"

// Name of the main configuration table; `Cfg` restores "TA_CONFIGURACION"
// when it finds it blank. The statistics readers always use
// "TA_CONFIGURACION".
inline std::string gTablaConfiguracion;

// Valor of the setting, with its ValorAux handed back through `ValorAux`:
//   row found            -> Valor ("" for Null), ValorAux ("" for Null)
//   no row               -> " " (one blank), ValorAux ""
//   key "THEME" (untrimmed, any case) with a blank result -> "1"
//   gDB() not connected  -> "", ValorAux unchanged
//   an error the operator does not pass over in the error dialog -> ""
std::string Cfg(const std::string& Clave, std::string& ValorAux, const std::string& Grupo);
// Cfg of group "DATOS" for callers that do not read ValorAux.
std::string CfgDatos(const std::string& Clave);
// The same on the statistics database, by key alone (no connection test).
std::string CfgTV(const std::string& Clave, std::string& ValorAux);

// Writes one setting on gDB(): adds the row when the key (and group, when
// not "DATOS") has none, else rewrites the first row found; with `Borrar`
// that row is deleted instead and nothing is written. Grupo is written as
// given, Clave trimmed and in upper case, Valor (Null as "") trimmed when
// `Recortar`, ValorAux only when not "" (trimmed when `Recortar`). Every
// failure is passed over silently: the caller learns nothing of a failed
// write.
void GrabaDfg(const std::string& Clave, const vb::Variant& Valor, const std::string& ValorAux,
              bool PoliticaNegocio, const std::string& Grupo, bool Recortar, bool Borrar);
// The same on the statistics database, finding the row by key alone whatever
// the group (the group is only written); no delete; ValorAux, when given, is
// always written trimmed.
void GrabaCfgTV(const std::string& Clave, const vb::Variant& Valor, const std::string& ValorAux,
                bool PoliticaNegocio, const std::string& Grupo, bool Recortar);

// Numbers kept in settings. The table is shared by the shop's workstations,
// whatever number format each one writes, so a stored number carries no
// thousands groups and takes "." or "," as its decimal point: "10.5" and
// "10,5" are 10.5 on every workstation.
//
// The amount of a setting's value (at most four decimals); nullopt for a
// blank value or one that is no number ("1.0.0", "diez").
std::optional<vb::Currency> ImporteConfiguracion(const std::string& valor);
// A number the program stored as text (a setting, a per-user window value)
// or a field written the same way (the rounding tab's step and decimals),
// read the same way, as a double; nullopt for a blank value or no number.
std::optional<double> NumeroConfiguracion(const std::string& valor);
// The same for the setting `Clave` read with CfgDatos: blank is 0, and a
// value that is no number is reported once ("Configuracion invalida: el
// valor de <Clave> debe ser un numero") and reads as 0.
vb::Currency CfgImporte(const std::string& Clave);
// The leading number of a setting's value (blanks skipped, reading stops at
// the first character that cannot continue the number, 0 when none), with
// "." or "," as the decimal point.
double NumeroInicialConfiguracion(const std::string& valor);
// Shows the invalid-setting message for `Clave`, once for each value it is
// given with (a corrected and again wrong value is reported again).
void AvisaConfiguracionInvalida(const std::string& Clave, const std::string& valor,
                                const std::string& queDebeSer = "un numero");
// Forgets the values already reported (process reset of the tests).
void OlvidaAvisosConfiguracion();
