/*
 * Locates the data-source map and checks that it exists before a normal start.
 * CompruebaConfiguracion takes the path from RutaMapaOrigenesDatos, then either exports it to the
 * environment or builds the operator's message, which main shows before ending with code 1.
 */
#include "PrimerInicio.h"

#include <cstdlib>
#include <system_error>

#include "suite/App.h"

namespace fs = std::filesystem;

fs::path RutaMapaOrigenesDatos() {
    // Where the check of the program folder found it.
    const std::string nombrado = suite::App::DataSourceMap();
    if (!nombrado.empty()) return nombrado;
    return fs::path(suite::App::Path()) / kMapaOrigenesDatos;
}

std::string CompruebaConfiguracion() {
    const fs::path mapa = RutaMapaOrigenesDatos();
    std::error_code ec;
    // With the error code, a missing file, a folder under that name or a failed lookup all give
    // false instead of throwing, and so lead to the message.
    if (fs::is_regular_file(mapa, ec)) {
        // Programs of the suite started from this one find it too.
        ::setenv("VAR_DATASOURCES", mapa.c_str(), 1);
        // Empty means go on: main starts the main window only when this text is empty.
        return {};
    }
    // Line ends are CR LF for the message box; main strips each CR before writing the text to the
    // terminal.
    const std::string cr = "\r\n";
    return "No hay ninguna base de datos configurada en este puesto." + cr + cr +
           "Falta el mapa de orígenes de datos, el archivo que indica dónde está cada servidor de la "
           "cadena de parámetros (@Server) y sus bases de datos. Va en:" + cr +
           "    " + mapa.string() + cr +
           "(o en el archivo que nombre la variable de entorno VAR_DATASOURCES), con una sección por "
           "servidor, por ejemplo:" + cr +
           "    [LOCAL]" + cr +
           "    folder=/srv/ostrana/datos" + cr +
           "donde cada base de datos es un archivo <base>.db; un servidor SQL Server lleva "
           "odbc_driver= u odbc_dsn= en lugar de folder=. Las conexiones que registre el diálogo de "
           "acceso se guardan en " + (fs::path(suite::App::Path()) / "BASES.TXT").string() + "." + cr + cr +
           "Para probar el programa con la base de demostración, abra \"Variaciones de Precios "
           "(demostración)\" en el menú de aplicaciones o ejecute:" + cr +
           "    variaciones --demo";
}
