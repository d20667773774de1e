#pragma once
// Statement builders, the transaction batch of the main connection and the
// two audit rows (AUX_ERR for a failed statement, V_MV_CPTEACCIONES for an
// action on a document).
//
// Callers add the first column of a statement with Reinicia set and the
// others with it clear, then build the statement with ArmaSentenciaSQL (or
// ArmaInsertValores) and, for a list of statements, run it with
// GActualizarDatoScript.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/Variant.h"

namespace ado {
class Errors;
class Recordset;
}  // namespace ado

// A column and the SQL literal of its value.
struct CampoValor {
    std::string Campo;
    std::string Valor;
};

// The pairs of the statement being built.
inline std::vector<CampoValor> gCampos;

// Executable name of the suite's technicians program, whose "RutaImagen"
// column is stored as "Fotografia".
inline constexpr const char* kProgramaTecnicos = "TECNICOS";

// Appends (or, with Reinicia, restarts the list with) one pair: the bare word
// Null for the value "NULL" in any case, else SQLValue(Valor, Tipo) -- Tipo
// "'" for text, "@" for a number.
void AgregaCampoValor(const std::string& Campo, const std::string& Valor, const std::string& Tipo, bool Reinicia);

// The same, with the literal chosen by the type of the recordset's column:
// text (blank gives Null; under 30 characters right-aligned to the column's
// size, else trimmed), number, Boolean ('1'/'0' by ValorLogico), currency,
// date (Null when the value is no date) or any other as text. "[" and "]"
// are removed from the column name, in the caller's variable too. A column
// the recordset does not have raises.
void AgregaCampoTipado(ado::Recordset& Rs, std::string& Campo, const std::string& Valor, bool Reinicia);
void AgregaCampoTipado(ado::Recordset& Rs, const std::string& Campo, const std::string& Valor, bool Reinicia);

// Appends to Sentencias the INSERT (or, with Actualiza, the UPDATE with
// Condicion, " WHERE " put before it when it lacks the word -- in the
// caller's variable too) built from Campos, then one empty entry. Unless
// MantieneCampos, Campos becomes a single empty pair. An empty Campos raises 9.
void ArmaSentenciaSQL(std::vector<CampoValor>& Campos, std::vector<std::string>& Sentencias,
                      const std::string& Tabla, bool Actualiza, std::string& Condicion, bool MantieneCampos);
void ArmaSentenciaSQL(std::vector<CampoValor>& Campos, std::vector<std::string>& Sentencias,
                      const std::string& Tabla, bool Actualiza, const std::string& Condicion, bool MantieneCampos);

// Appends "(columns) VALUES (literals)" to Cabecera; with Limpia empties Campos.
void ArmaInsertValores(std::string& Cabecera, std::vector<CampoValor>& Campos, bool Limpia);

// Runs the non-blank statements as one transaction on the main connection.
// Lote receives the batch text. On failure (the connection reported errors):
// Fallo true, ErrorNativo the first error's native number, TextoError the
// message (TextoErroresLote), the batch rolled back and recorded in AUX_ERR, and the
// message shown (critical, "Aviso al Operador!") when MuestraMensaje. With
// ToleraDuplicado and native 2627, or ToleraForanea and native 547, the
// message is empty and TextoError the provider's description. Otherwise the
// batch is committed and ErrorNativo is 0. Nothing runs for a list of blank
// statements.
void GActualizarDatoScript(const std::vector<std::string>& Sentencias, bool& Fallo, long& ErrorNativo,
                           bool ToleraDuplicado, bool ToleraForanea, std::string& Lote, std::string& TextoError,
                           bool MuestraMensaje);

// The failure message of a batch: one "native : description" line (CR LF)
// for every error the connection reported, in the order reported.
std::string TextoErroresLote(const ado::Errors& Errores);

// Explains a failed save of the column Campo to the operator. Returns 3, 4
// or 5 when the central error dialog was asked and so answered, else 0.
int16_t MensajeErrorGrabacion(const vb::RuntimeError& Error, const vb::Variant& Campo);

// Adds a row to AUX_ERR (process, date and time to the minute, native
// error, description cut to 250, statement, workstation, user). A blank
// Proceso becomes the program's name, handed back. Failures are passed over;
// the result tells whether the row was stored.
bool GrabaErrorSQL(const std::string& Sentencia, std::string& Proceso, long ErrorNativo,
                   const std::string& Descripcion);
bool GrabaErrorSQL(const std::string& Sentencia, const std::string& Proceso, long ErrorNativo,
                   const std::string& Descripcion);

// Adds a row to V_MV_CPTEACCIONES, on its own outside any batch: action 'ER'
// with Error, else 'A' with Nuevo, else 'M' with Modificado, else 'B'; the
// server's date and time; an empty IdComplemento becomes "0" (handed back).
// Uses (and clears) gCampos. Failures are passed over.
void RegistraAccionComprobante(const std::string& TC, const std::string& IdComprobante, std::string& IdComplemento,
                               bool Nuevo, bool Modificado, bool NoUsado, const std::string& Descripcion,
                               const std::string& Cuenta, bool Error);
