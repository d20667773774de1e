#pragma once
// "BASES.TXT": the database connections registered on the workstation, in
// the program folder. One record a line (CR LF; a lone CR also ends a line),
// five comma-separated fields with no quoting or escaping:
//   Nombre, Base, Usuario, Clave, Servidor
// Nombre is "BASE / SERVIDOR" upper-cased without the port; Servidor is as
// typed, with an optional ":port", and a leading "#" marks Oracle.
//
// The login and password fields are kept for the layout but written empty:
// the dialog never reads them, and a reversible encoding would protect
// nothing. The file is Windows-1252 on disk, UTF-8 here.

#include <string>
#include <vector>

struct RegistroBase {
    std::string Nombre;
    std::string Base;
    std::string Usuario;
    std::string Clave;
    std::string Servidor;
};

// The program folder followed by "BASES.TXT".
std::string RutaArchivoBases();

// Appends one record (values trimmed). A file whose last line has no line
// break gets a CR first so the record starts a line of its own. A value
// holding a comma or a line break would corrupt the record: error 5, and
// nothing is written. Other failures raise the file error (75, 53 ...).
void RegistrarBaseEnArchivo(std::string Nombre, std::string Base, std::string Servidor, bool EsOracle);

// Every record of the file, in file order; blank lines are skipped, missing
// fields read "", fields beyond the fifth are ignored, each field trimmed.
// A missing file gives no records; a file that cannot be read raises 75.
std::vector<RegistroBase> LeeArchivoBases(const std::string& ruta);
