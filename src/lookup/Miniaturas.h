#pragma once
// Where the article picture store keeps its thumbnails, for every reader and
// writer of them: the picture folder (relative to the program folder unless
// absolute), then "thumbs" and the size digit (0 to 4), joined as folders.

#include <string>

// The thumbnail folder of a size, ending with the path separator; a blank
// picture folder is the program folder itself.
std::string CarpetaMiniaturasArticulos(const std::string& rutaImagenes, const std::string& tamano);
// The thumbnail file of an article: the folder above, the id, ".bmp".
std::string RutaMiniaturaArticulo(const std::string& rutaImagenes, const std::string& tamano,
                                  const std::string& idArticulo);
