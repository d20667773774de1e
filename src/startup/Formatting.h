#pragma once
// Small shared routines of the global module: amount formatting and
// rounding, yes/no words, date pictures, file tests and copy, durations and
// the Oracle form of two statement shapes. None keeps state.

#include <cstdint>
#include <string>

#include "runtime/Variant.h"

// The amount text formatted to `Decimales` decimals, half to even on its
// exact decimal value:
//   -3  the text is returned unchanged (even when it is no number);
//   -1  the configured gCantidadDecimales, or the locale's currency digits
//       when that is 0, blank or no number;
//    0  the locale's currency digits;
//   -2  no decimals (and no trailing decimal separator).
// `Miles` nonzero groups the thousands; `Ancho` above 0 right-aligns to that
// width (at most 25). The amount is read in the current locale, through the
// suite's ConvierteAMoneda (text that is no number counts as 0; an amount
// beyond the currency range raises 6); any other negative count of decimals
// raises 5.
std::string FmtMoneda(std::string Importe, const vb::Variant& Decimales, int16_t Miles = 0, int16_t Ancho = 0);
// The same for an amount (-3 gives the amount as the workstation writes it).
std::string FmtMoneda(vb::Currency Importe, const vb::Variant& Decimales, int16_t Miles = 0, int16_t Ancho = 0);

// FmtMoneda(Importe, Decimales, 0, 0) read back as a number by the suite's
// ConvierteADoble, with the same errors, without the text in between.
double FmtMonedaComoNumero(std::string Importe, const vb::Variant& Decimales);

// The count of decimals FmtMoneda writes for -1 (the configured decimals).
int DecimalesConfigurados();

// The amount rounded as FmtMoneda rounds it (the same counts of decimals,
// half to even; -3 leaves it unchanged), without a text on the way, so the
// workstation's number format cannot change it.
vb::Currency RedondeaImporte(vb::Currency Importe, const vb::Variant& Decimales);

// A yes/no word. With `Defecto` true, everything but "FALSE", "FALSO", "0",
// "NO" and "N" is true; with it false, only "TRUE", "VERDADERO", "-1", "1",
// "SI" and "S" are. Case is ignored. An empty text is false in both modes
// and is set to "0" in the caller's variable.
bool ValorLogico(std::string& Texto, const vb::Variant& Defecto);
bool ValorLogico(const std::string& Texto, const vb::Variant& Defecto);

// Format pictures of the log rows and SQL texts: "dd/mm/yy hh:mm",
// "dd/mm/yy" and "hh:mm".
std::string FormatoFechaHora();
std::string FormatoFecha();
std::string FormatoHora();

// True when the path names a regular file that can be opened for reading (a
// FIFO is never waited on, and is no file). ExisteArchivo first drops every
// double quote from the path.
bool ArchivoExiste(const std::string& Ruta);
bool ExisteArchivo(const std::string& Ruta);

// Copies the source byte for byte onto the target. False, and the target
// untouched, when the source does not exist or both name the same file; the
// copy goes through a temporary file beside the target, so a failed copy
// leaves the target as it was.
bool CopiaArchivo(const std::string& Origen, const std::string& Destino);

// Minutes of a duration: with `Texto` nonzero, or when the duration is no
// date/time but not blank, it is read as "h:mm" (2 is 120, 1:30 is 90); a
// date/time gives its hour*60 + minute; a blank duration falls back to
// `Horas`*60 + `Minutos` when either is above 0, else 0.
double ConvierteAMinutos(const std::string& Duracion, const std::string& Horas, const std::string& Minutos,
                              int16_t Texto);

// On an Oracle main connection: the single word "LEN" becomes "LENGTH", and
// "... TOP n * rest" becomes "... * rest WHERE ROWNUM <= n". Unchanged
// otherwise. A "top " without a "*" after it raises 5.
std::string AdaptaSQLOracle(const std::string& Texto);
