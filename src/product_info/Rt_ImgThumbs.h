#pragma once
// The article picture store: the picture chosen for an article is copied
// into the picture folder under the article's code, with five bitmap
// thumbnails in the sub-folders thumbs0 to thumbs4; a stored picture is
// removed with its thumbnails. Paths relative to the program folder are made
// full with ResolverRuta.
//
// Names that reach a file name (article codes, names a web service gives)
// pass through NombreArchivoSeguro, and every file written or deleted is
// checked to lie inside the picture folder.

#include <string>

namespace Rt_ImgThumbs {

struct Miniatura {
    int ancho;
    int alto;
};
// Boxes of thumbs0 .. thumbs4, in pixels.
inline constexpr Miniatura kMiniaturas[5] = {{20, 24}, {60, 80}, {100, 120}, {200, 240}, {300, 360}};

// Copies `origen` to the store as nombre.ext (nombre_n.ext for n != 0; ext
// "jpg" when comoJpeg) and makes the thumbnails. `carpeta` gets a trailing
// separator in place; `guardada` receives the stored path (relative when the
// folder is). False, after a message, only when the copy failed.
bool GenerarMiniaturas(std::string& carpeta, const std::string& origen, const std::string& nombre, int n,
                       std::string& guardada, bool comoJpeg);
// Deletes nombre.jpg/.jpeg/.bmp/.gif/.png (nombre_n.* for n != 0) and the
// thumbnails nombre.bmp of thumbs4 .. thumbs0.
void BorrarImagenYMiniaturas(const std::string& carpeta, const std::string& nombre, int n);
// The full form of a path: "" for fewer than 3 characters; a folder (no "."
// or one only at the start) ends with a separator; a relative path is taken
// within the program folder.
std::string ResolverRuta(const std::string& ruta);
// Dots of the name become "_", but for a kept ".bmp", ".jpg", ".png", "jpeg"
// or ".gif" ending; a ".jpeg" ending is dropped. Then made a safe file name.
std::string NombreImagenSeguro(const std::string& nombre);
// A name usable as one file name: separators, controls and the characters
// ":*?\"<>|" become "_", and a name of dots only, or one starting with a dot,
// gets "_" in front. Empty stays empty.
std::string NombreArchivoSeguro(const std::string& nombre);
// Whether `ruta` lies inside `carpeta` once both are made full and normal.
bool DentroDeCarpeta(const std::string& ruta, const std::string& carpeta);

// A picture path in the form the suite's programs share in the article
// table (RutaImagen): separators as backslashes ("Imagenes\123.jpg").
std::string RutaGuardada(const std::string& ruta);
// A path read from the article table with this system's separators.
std::string RutaLocal(const std::string& ruta);

bool ExisteCarpeta(const std::string& ruta);
// Creates the folder; false when it exists or its parent is missing.
bool CrearCarpeta(const std::string& ruta);

// Fits a picture into a box keeping its proportions, never enlarging it.
void AjustarATamano(float& ancho, float& alto, float& anchoMax, float& altoMax, float& nuevoAncho,
                    float& nuevoAlto);
// Cuts `lado` by `exceso`; `otroLado` keeps its ratio to it.
void ReducirProporcional(float& lado, float& otroLado, float& exceso);

}  // namespace Rt_ImgThumbs
