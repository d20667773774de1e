#include "lookup/Miniaturas.h"

#include <filesystem>

#include "runtime/Strings.h"
#include "suite/App.h"

namespace fs = std::filesystem;

std::string CarpetaMiniaturasArticulos(const std::string& rutaImagenes, const std::string& tamano) {
    std::string ruta = vb::Trim(rutaImagenes);
    // Folders written the suite's way ("Imagenes\") are folders here too.
    for (char& c : ruta)
        if (c == '\\') c = '/';
    fs::path carpeta = fs::path(suite::App::Path());
    if (!ruta.empty()) carpeta = fs::path(ruta).is_absolute() ? fs::path(ruta) : carpeta / ruta;
    carpeta /= "thumbs" + vb::Trim(tamano);
    return (carpeta / "").string();
}

std::string RutaMiniaturaArticulo(const std::string& rutaImagenes, const std::string& tamano,
                                  const std::string& idArticulo) {
    return CarpetaMiniaturasArticulos(rutaImagenes, tamano) + vb::Trim(idArticulo) + ".bmp";
}
