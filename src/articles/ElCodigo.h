#pragma once
// Codes of the suite's code tables made from descriptions, and the code of a
// new article. All work runs on gDB(); descriptions, names and codes enter
// every statement as bound values, only the table argument and column names
// are statement text.

#include <functional>
#include <string>

namespace articulos {

// The code under which `Valor` is stored in the code table `Tabla`, the row
// created with a new code when the description is missing. Tables (compared
// without regard to case): "v_ta_tipoarticulo" (brands), "v_ta_rubros",
// "v_ta_unidad", "v_ta_familias" (a branch of level names separated by
// character 255), "Color", "Talle" (rows of TA_CONFIGURACION) and "Sexo"
// (one letter, nothing stored); any other name gives "".
//
// `Valor` comes back cleaned (apostrophes, double quotes and commas removed;
// for families the trimmed last level name): callers show and store it.
//
// Returns "" and writes nothing for a blank description; returns "" when no
// free code is left or the insertion was refused (the first database error
// is shown in a message box before). Traps no errors: a failed read or a
// stored maximum that is not a number reaches the caller.
std::string ElCodigo(std::string& Tabla, std::string& Valor);

// A four-character code for a brand, rubro or unit: the next under the blank,
// digit or letter prefixes; "" when every code is taken.
std::string AsignaCodigo4(const std::string& tabla, const std::string& columna);

// Where the new-article code step reports while it searches.
struct AvisosCodigoNuevo {
    std::function<void(const std::string&)> MuestraCodigo;   // the IdArticulo field
    std::function<void(const std::string&)> MuestraProceso;  // the status line
};

// The code step of a new article: the number after the highest numeric code,
// a gap lower down when that one is in use, past every code in use above it.
// Returns the code right-aligned in 25, or "" after the message "Error al
// obtener el nuevo codigo ..." when no usable code was found (nothing must be
// stored then).
std::string CodigoArticuloNuevo(const AvisosCodigoNuevo& avisos);

// The gap search of the code step: `codigo` holds the candidate on entry and
// the code to use on return. Failing statements are passed over.
void BuscarCodigoLibre(std::string& codigo, const AvisosCodigoNuevo& avisos);

}  // namespace articulos
