#pragma once
// The query-mask file "consultas.tlv": per table, the columns a lookup
// shows, the column the typed search text is matched against and an extra
// condition. A plain sequence of 1202-byte records (no header), each also a
// text line:
//
//   Titulo     100 bytes  caption, e.g. "ARTICULOS"
//   Tabla      100 bytes  table or view
//   Campos     500 bytes  "|COL1|COL2|" (first column: the search column)
//   Condicion  500 bytes  SQL condition without WHERE, blank when none
//   FinLinea     2 bytes  CR LF
//
// Text fields are Windows-1252, left-aligned and padded with blanks; a
// longer value is cut. A table's record is the first one whose Tabla, with
// characters 0 and 255 removed and trimmed, equals the table name trimmed,
// without regard to case. New records go right after the last whole record
// (a trailing partial record is overwritten); records are never changed or
// removed. The file is opened and closed within each call, so the suite's
// other programs may change it between lookups. The one path in use is
// gRutaMascaraConsultas of gConsulta().

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kArchivoMascaras = "consultas.tlv";

struct RegistroMascaraConsulta {
    static constexpr int kLargoTitulo = 100;
    static constexpr int kLargoTabla = 100;
    static constexpr int kLargoCampos = 500;
    static constexpr int kLargoCondicion = 500;
    static constexpr int kLargoRegistro = 1202;
    // At most this many records (record numbers are 16-bit).
    static constexpr int kMaximoRegistros = 32767;

    std::string Titulo;
    std::string Tabla;
    std::string Campos;
    std::string Condicion;
    std::string FinLinea = "\r\n";

    // The 1202 bytes of the record on disk.
    std::string Serializa() const;
    // A record from its bytes (a short tail reads as blanks).
    static RegistroMascaraConsulta Deserializa(const std::string& bytes);

    // A text field with characters 0 and 255 removed and trimmed (fields
    // read from disk are UTF-8 here, so character 255 is "ÿ").
    static std::string Limpia(const std::string& campo);
    // The record belongs to the table (rule above).
    bool PerteneceA(const std::string& tabla) const;
};

// The program-wide record buffer of the mask routines; after a call it holds
// the last record read or written.
inline RegistroMascaraConsulta gMascaraConsulta;

// Every whole record of a mask file, in file order. Raises 53 (file not
// found) when the file does not exist and 75 when it cannot be read.
std::vector<RegistroMascaraConsulta> LeeMascaras(const std::string& ruta);
// Appends a record after the last whole record of the file (creating it).
// Raises 75 when the file cannot be written, 6 when it is full.
void AgregaMascara(const std::string& ruta, const RegistroMascaraConsulta& registro);
// The first record of the table, or false.
bool BuscaMascara(const std::string& ruta, const std::string& tabla, RegistroMascaraConsulta& registro);

// Opens (creating) the file of gConsulta().gRutaMascaraConsultas and appends
// the eleven default masks. File errors reach the caller.
void CreaMascarasDefault();

// Appends the mask of a cattle-consignment table ("v_mv_tropa",
// "V_MV_TROPA_STOCK") and stores its column widths; any other name does
// nothing. Errors are swallowed.
void AseguraMascarasTropa(const std::string& Tabla);

// The mask of Tabla as a comma-separated column list and its first column
// as the search column; "*" and "" when there is no file or no record.
// STK_MA_ARTICULOS without a record of its own is served by the
// V_MA_ARTICULOS mask with the stock columns. File errors reach the caller.
void CamposMascaraConsulta(const std::string& Tabla, std::string& Campos, std::string& CampoBusqueda);
