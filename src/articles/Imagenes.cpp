/*
 * Resolves the picture folder setting against the program folder; a blank setting gives the
 * program folder itself.
 */
#include "articles/Imagenes.h"

#include "runtime/Strings.h"
#include "suite/App.h"

namespace imagenes {

std::filesystem::path ResuelveCarpeta(const std::string& ruta) {
    std::filesystem::path carpeta(vb::Trim(ruta));
    if (carpeta.is_absolute()) return carpeta;
    return std::filesystem::path(suite::App::Path()) / carpeta;
}

}  // namespace imagenes
