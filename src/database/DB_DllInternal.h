#pragma once
// Pieces the files of DB_Dll share: text tests and the operator's texts.
// Not part of the class's interface.

#include <functional>
#include <string>
#include <string_view>

#include "ado/Connection.h"
#include "database/DB_Dll.h"
#include "runtime/Errors.h"
#include "runtime/Strings.h"

namespace dbdll {

inline constexpr const char* kCrLf = "\r\n";
inline constexpr const char* kCr = "\r";

// Error of AbrirRecordset when the connection cannot be made usable: the
// application error base plus 1.
inline constexpr long kSinConexion = -2147221503;
inline constexpr const char* kTextoSinConexion = "No hay conexión con la base de datos.";

inline bool Contiene(std::string_view text, std::string_view find) {
    return vb::InStr(text, find, vb::Compare::Text) > 0;
}

// The text with every "@Admin_" removed, any case.
inline std::string QuitaPrefijoAdmin(std::string_view text) {
    return vb::Replace(text, "@Admin_", "", 1, -1, vb::Compare::Text);
}

// 'value' with every quote doubled.
inline std::string LiteralTexto(std::string_view value) {
    return ado::TextLiteral(value);
}

// A type code given as any value, compared as a number; -1 for text that
// is no number (it counts as "any other code").
long CodigoTipo(const vb::Variant& tipo);

// The number form of a key: the number the text begins with, written with
// "." as the decimal point so that the statement stays valid in any locale
// ("0012" gives 12, "12abc" 12, "" 0).
std::string FormaNumero(std::string_view text);

// Message of a broken link in the statement and lookup routines; it names
// the main instance's database and server.
std::string TextoPerdidaEnlace();
inline constexpr const char* kTituloPerdidaEnlace = "AVISO AL OPERADOR";

// Whether a UI host is installed (the database class also runs without one,
// in tools and benchmarks).
bool HayHost();

}  // namespace dbdll
