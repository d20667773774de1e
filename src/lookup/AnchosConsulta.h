#pragma once
// The column-width file "CONSULTASLEN.TLV" in the program folder: one text
// line per table, "table","w1|w2|...|", each width followed by "|". Tables
// compare without regard to case. The file is rewritten through
// "CONSULTASLEN.AUX" beside it.

#include <string>

inline constexpr const char* kArchivoAnchos = "CONSULTASLEN.TLV";
inline constexpr const char* kArchivoAnchosAux = "CONSULTASLEN.AUX";

// Writes the line of Tabla, replacing its previous line (the other tables'
// lines keep their order; the new line goes last). Reports nothing: a step
// that fails is passed over, and a missing file counts as empty.
void GrabaAnchosConsulta(const std::string& Tabla, const std::string& Anchos);

// The two values of a line, quotes removed; false when the line has no
// comma outside quotes.
bool SeparaLineaAnchos(const std::string& linea, std::string& tabla, std::string& anchos);
