#pragma once
// The settings that start-up copies once from the configuration table (and
// from the logged-in user's row of ta_usuarios) into program-wide values, so
// that the rest of the program reads them without a query. Nothing writes
// them after the load; a setting changed while the program runs is seen only
// by code that calls `Cfg` itself.
//
// The focus colours gColorFondo and gColorLetra are start-up state
// (startup/Globals.h), and gConfidencialidad belongs to the database
// session (database/Session.h); the load fills those too.

#include <cstdint>
#include <string>

#include "database/Session.h"   // gConfidencialidad, gUsuarioLogeado
#include "runtime/Currency.h"

inline bool gMostrarStockEnConsultas = false;
inline std::string gTituloClientes;
inline std::string gTituloProveedores;
// The program folder followed by "TVDOCTareas.tlv".
inline std::string gRutaTareas;
inline bool gExigeClaveConsultaLikeArticulos = false;
inline bool gUsaConsultaLike = false;
// Number of decimals of amounts, as stored (untrimmed: a missing setting
// leaves one blank).
inline std::string gCantidadDecimales;
inline bool gUsaMultiplesMonedas = false;
inline bool gUsaFacturaProforma = false;
inline bool gUsaCCosto = false;
inline bool gUsaStockUdKg = false;
// Business-unit code of the logged-in user, 4 characters ("   1" when the
// user has none).
inline std::string gUnidadNegocio;
// The user's price classes with the commas removed.
inline std::string gClasesPrecioUsuario;
inline std::string gUnidadM3;
inline std::string gUnidadBL;
inline std::string gUnidadKG;
inline int16_t gPeriodo = 0;
inline bool gRazonSocialPorUnidad = false;
inline bool gValidaCodigoBarra = false;
inline bool gModuloOrdenDeTrabajo = false;
inline bool gVentasModificaCPrecio = false;
inline bool gComprasModificaCPrecio = false;
inline bool gMaderera = false;
inline std::string gMadTiras;
inline std::string gMadP2;
inline std::string gMadML;
inline std::string gMadM2;
inline std::string gMadHojas;
inline std::string gMadMLP2;
inline std::string gMadM2P2;
inline std::string gMadMLM2;
inline std::string gCuentaCtroDist;
inline vb::Currency gMaxDto;
inline vb::Currency gMaxDtoProforma;
inline bool gPideClaveStockNeg = false;
inline bool gPideClaveMarkUpBase = false;
inline bool gPideClaveLimiteCredito = false;
inline bool gBloqueoActivo = false;
inline bool gUtilizarFechaDia = false;
inline bool gAsignacionAutomaticaDeLoteING = false;
inline bool gAsignacionAutomaticaDeLoteINGOP = false;
// The company's VAT condition (that of the user's business unit when it has
// one); never 0 after the load. 5: master prices carry no VAT.
inline int16_t gCondIvaEmpresa = 0;
// The VAT condition text found by DatosEmpresaUnidadNegocio.
inline std::string gCondicionIvaUnidad;
// Default row limit of lookups, "1000" when not configured.
inline std::string gTopDefault;

// Fills the values above. `Carpeta` is the program folder with its trailing
// separator. Every failing step is passed over: the value keeps what it had
// and the load goes on. Repairs the focus colours (equal colours are written
// back to the table as the defaults).
void CargaConfiguracion(const std::string& Carpeta);

// True when the rate equals one of PIVA, PIVAREC, PIVADIF, PIVADIF1,
// PIVADIF2 (a missing setting reads as 0). Errors reach the caller.
bool EsAlicuotaIvaValida(float Alicuota);
// Whether the company acts as withholding agent for the user's business
// unit (perceptions / income tax). Read on every call; errors reach the
// caller.
bool EsAgenteRetencion();
bool EsAgenteRetencionGanancias();

// Puts every value above, and gTablaConfiguracion, back to its start value
// (tests).
void ResetConfiguracion();
