#pragma once
// Where the program finds its databases, and what it tells the operator on a
// workstation where nothing says so yet.

#include <filesystem>
#include <string>

// The data-source map's file name in the program folder.
inline constexpr const char* kMapaOrigenesDatos = "datasources.ini";

// The data-source map: $VAR_DATASOURCES when set, at the real path the check
// of the program folder judged, else the map in the program folder.
std::filesystem::path RutaMapaOrigenesDatos();

// Points the program at its data-source map ($VAR_DATASOURCES) when the file
// exists and returns ""; else returns the first-start message: what is
// missing, where it goes and how to open the demo.
std::string CompruebaConfiguracion();
