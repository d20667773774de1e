#pragma once
// The column-width file "CONSULTASLEN.TLV" in the program folder: one text
// line per table, "table","w1|w2|...|", each width followed by "|". Tables
// compare without regard to case; text is Windows-1252 on disk.
//
// A write never damages the file in place: the new content goes to
// "CONSULTASLEN.AUX" beside it, every write, the flush and the sync are
// checked, and only then the temporary file is renamed over the original in
// one step. On any failure the original stays as it was and the temporary
// file is removed.

#include <string>
#include <vector>

inline constexpr const char* kArchivoAnchos = "CONSULTASLEN.TLV";
inline constexpr const char* kArchivoAnchosAux = "CONSULTASLEN.AUX";

// Writes the line of Tabla, replacing its previous line (the other tables'
// lines keep their order; the new line goes last). A missing file counts as
// empty. Returns false, with the file unchanged, when the new file could not
// be written whole, or when the existing file is one the user may not write.
bool GrabaAnchosConsulta(const std::string& Tabla, const std::string& Anchos);

// The widths texts of every line of Tabla, in file order (the last one
// wins when they are applied in turn). False when there is no widths file;
// a file that cannot be read gives no lines.
bool LeeLineasAnchos(const std::string& Tabla, std::vector<std::string>& Anchos);

// A width as written in the file: "." or "," as the decimal separator (the
// built-in lines use "."; a window writes the workstation's). Raises 13 for
// a text that is no number.
double LeeAncho(const std::string& texto);

// The two values of a line, quotes removed; false when the line has no
// comma outside quotes.
bool SeparaLineaAnchos(const std::string& linea, std::string& tabla, std::string& anchos);
