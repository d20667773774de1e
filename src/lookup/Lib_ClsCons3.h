#pragma once
// The lookup class: the entry point of every lookup of the program. One
// instance serves the whole run, gConsulta(), created on first use.
//
// Start-up gives it the main connection string and the query-mask file:
//   gConsulta().gConnString = gDB().gConnString;
//   gConsulta().gUsarMascarasConsultas = true;
//   gConsulta().gRutaMascaraConsultas = <program folder>/consultas.tlv;
//
// A caller sets CampoDevuelto (and Checks for a multiple choice; for further
// columns of the accepted row it adds their names to CmpsDevueltos and
// passes that collection), calls ConsultaSearch and reads ValorDevuelto or
// Valores:
//
//   gConsulta().CampoDevuelto = "IdRubro";
//   gConsulta().ConsultaSearch("V_TA_RUBROS", gConsulta().CmpsDevueltos);
//   std::string rubro = vb::Trim(gConsulta().ValorDevuelto);
//
// Each call that shows a window builds a new window, shows it modally and
// releases it before returning; it leaves CampoDevuelto empty, Checks false
// and the collection passed as CmpsDevueltos empty. After an accepted lookup
// Valores holds the chosen values (empty when nothing was chosen); after a
// cancelled one Valores is absent (nullptr) and ValorDevuelto is empty.

#include <memory>
#include <string>
#include <vector>

#include "runtime/Variant.h"

// A collection of texts; a null pointer is an absent collection.
using ColeccionTextos = std::vector<std::string>;
using ColeccionPtr = std::shared_ptr<ColeccionTextos>;

// What ConsultaSearch works out before it shows a window.
struct SentenciaConsulta {
    // False when the call ends without a window (a mask without a search
    // column: the operator has been told).
    bool MostrarVentana = true;
    // The statement handed to the window.
    std::string Sql;
    // The search column as resolved (also written back to the caller).
    std::string CampoBusqueda;
    // The condition as rewritten (also written back to the caller).
    std::string Where;
    // The list keeps itself sorted: the statement holds no "ORDER BY".
    bool OrdenarPorLwv = false;
};

class Lib_ClsCons3 {
public:
    // Reads the settings of the stock colours and of the contains search.
    Lib_ClsCons3();
    ~Lib_ClsCons3();
    Lib_ClsCons3(const Lib_ClsCons3&) = delete;
    Lib_ClsCons3& operator=(const Lib_ClsCons3&) = delete;

    // Row colours of stock levels 1-4 of article lookups ("Stk_Nivel1".."4";
    // an empty setting is the number 0).
    vb::Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    // Setting "MostrarStockenConsultas", as read.
    std::string MuestraStock;
    // Names of further columns of the accepted row wanted in Valores.
    ColeccionPtr CmpsDevueltos = std::make_shared<ColeccionTextos>();
    // The answer collection; nullptr (absent) when the window returned none.
    ColeccionPtr Valores = std::make_shared<ColeccionTextos>();
    // The list window's quantity collection: always comes back empty.
    ColeccionPtr Cantidades;
    // The next lookup is a multiple choice.
    bool Checks = false;
    // Value of CampoDevuelto in the accepted row ("" after a cancel).
    std::string ValorDevuelto;
    // Connection string handed to the list window; empty: taken from gDB().
    std::string gConnString;
    // Full path of the query-mask file.
    std::string gRutaMascaraConsultas;
    // Table names are resolved through the query-mask file.
    bool gUsarMascarasConsultas = false;
    // The list window's quantity keys are active.
    bool UsaCantidades = false;
    // Column whose value the caller wants back.
    std::string CampoDevuelto;

    // Shows the options with check boxes (the first character of each, "1",
    // starts it checked, and is not shown). Valores gets the checked texts
    // after an accept, nullptr after a cancel. Returns "".
    std::string CheckOpciones(const std::string& Titulo, const ColeccionPtr& CmpsDevueltos,
                              const std::vector<std::string>& Opc);
    // Shows the options; the chosen text, "" after a cancel.
    std::string MenuOpciones(const std::string& Titulo, const std::vector<std::string>& Opc);

    // The lookup. Sql: a table name, or a whole statement when it contains
    // "SELECT". CampoBusqueda and Where are in-out (the caller receives the
    // search column used and the rewritten condition).
    void ConsultaSearch(const std::string& Sql, ColeccionPtr& CmpsDevueltos, const std::string& Clave,
                        std::string& CampoBusqueda, std::string& Where, const std::string& SentenciaOpcional,
                        bool TreeView, const std::string& ValoresDefault);
    // The same for callers that want nothing back but the answer members.
    void ConsultaSearch(const std::string& Sql, ColeccionPtr& CmpsDevueltos, const std::string& Clave = "",
                        const std::string& CampoBusqueda = "", const std::string& Where = "",
                        const std::string& SentenciaOpcional = "", bool TreeView = false,
                        const std::string& ValoresDefault = "");

    // Kept for the class's callers: does nothing.
    void GrabaConsultaDefault() {}

    // Shows the lines of a text file; the chosen line, "" after a cancel or
    // when the file is missing (the operator is told).
    std::string ConsultaDesdeArchivo(const std::string& Titulo, const std::string& QueArchivo,
                                     const std::string& Separador = "");

    // Steps 1 to 6 of ConsultaSearch: the statement for the window. Shows
    // the message of a mask without a search column.
    SentenciaConsulta ArmaSentencia(const std::string& Sql, const std::string& CampoBusqueda,
                                    const std::string& Where, const std::string& SentenciaOpcional);

private:
    bool mUsaConsultaLike = false;
};

Lib_ClsCons3& gConsulta();
// Drops the instance so the next use creates a new one (tests).
void ResetConsulta();
