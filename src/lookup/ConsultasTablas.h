#pragma once
// Two front-ends of the lookup class for the article window:
//
// SubConsultaLike looks up a row of one of the suite's large master tables
// (customers, suppliers, articles, contacts, accounts, streets, localities,
// recipients, e-mails, cattle consignments, technicians, or any table with
// a query mask) by part of a name or code, with the mask's columns and the
// fixed conditions of the table's family, and hands back the key of the
// chosen row.
//
// DefinicionConsulta names the description, key and third column of a
// reference table by the suite's naming rules and, when asked, lets the
// operator pick one of its rows.

#include <cstdint>
#include <string>

// Row limit of the master-table lookups, worked out at each call from the
// setting "TopConsArt" (its leading number; 0 or none gives 1000).
inline int32_t gTopConsArt = 1000;

// Resultado receives the trimmed key of the chosen row ("" after a cancel);
// it and the Adicional outputs stay untouched when the call ends with a
// warning. TextoBuscado gets its normalised form back. The search text
// enters the statement only as a quoted literal.
void SubConsultaLike(const std::string& Tabla, std::string& TextoBuscado, std::string& Resultado, int16_t Reservado,
                     bool PorCodigo, const std::string& Condicion, std::string& Adicional1, std::string& Adicional2,
                     std::string& Adicional3);

// Names the columns of Tabla (a name no rule covers leaves them as passed);
// with Consultar shows the lookup "select <descripcion>,<clave> from <Tabla>
// <Condicion>" and leaves in CampoDevuelto the chosen key ("" when none).
// A table no rule covers, passed without column names, is looked up through
// its query mask (or all its columns) instead, answering the caller's key
// column when it names one, else the statement's second column (the key, in
// the suite's masks). Errors reach the caller.
void DefinicionConsulta(const std::string& Tabla, std::string& CampoDescripcion, std::string& CampoDevuelto,
                        std::string& CampoExtra, bool Consultar, const std::string& Condicion);
