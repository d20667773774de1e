#pragma once
// Key columns of the suite's replicated tables (a fixed catalogue) and the
// columns a table has at a target database.

#include <array>
#include <string>

class DB_Dll;

// The key column names of a table, in order, "" after the last one. Names
// compare whole and without regard to case once every "@ADMIN_" (any case)
// is removed; the name is not trimmed. An unlisted or empty name gives eight
// blanks. Never raises.
void CamposClaveTabla(std::string Tabla, std::string& Campo1, std::string& Campo2, std::string& Campo3,
                      std::string& Campo4, std::string& Campo5, std::string& Campo6, std::string& Campo7,
                      std::string& Campo8);
std::array<std::string, 8> CamposClave(const std::string& Tabla);

// The columns of Tabla at the database `Conexion` is connected to (its
// gDBName), comma-separated without blanks, each in "[" "]" with Corchetes,
// leaving out the five names given (without regard to case); "" when the
// table is not there. TiposDatos receives the matching type codes (OLE DB
// DATA_TYPE) joined by ",". Errors go to ManejoErrores ("VerificaCampos"):
// retry repeats the step, ignore goes on, any other answer returns "".
std::string VerificaCampos(const std::string& Tabla, DB_Dll& Conexion, const std::string& Excluir1,
                           const std::string& Excluir2, const std::string& Excluir3, const std::string& Excluir4,
                           bool Corchetes, std::string& TiposDatos, const std::string& Excluir5 = "");
