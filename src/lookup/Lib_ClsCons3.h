#pragma once
// The lookup class: the entry point of every lookup of the program. One
// instance serves the whole run, gConsulta(), created on first use.
//
// Start-up gives it the main connection string and the query-mask file:
//   gConsulta().gConnString = gDB().gConnString;
//   gConsulta().gUsarMascarasConsultas = true;
//   gConsulta().gRutaMascaraConsultas = <program folder>/consultas.tlv;

#include <string>

class Lib_ClsCons3 {
public:
    // Connection string handed to the list window; empty: taken from gDB().
    std::string gConnString;
    // Full path of the query-mask file.
    std::string gRutaMascaraConsultas;
    // Table names are resolved through the query-mask file.
    bool gUsarMascarasConsultas = false;
};

Lib_ClsCons3& gConsulta();
// Drops the instance so the next use creates a new one (tests).
void ResetConsulta();
