#pragma once
// The article picture folder as the window uses it.

#include <filesystem>
#include <string>

namespace imagenes {

// The picture folder setting made absolute: a relative folder lies in the
// program folder.
std::filesystem::path ResuelveCarpeta(const std::string& ruta);

}  // namespace imagenes
