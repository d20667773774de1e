#include "lookup/AnchosConsulta.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "runtime/Codepage.h"
#include "runtime/Errors.h"
#include "runtime/Strings.h"
#include "suite/ClsArchivoIni.h"

namespace {

namespace fs = std::filesystem;

void Paso(const std::function<void()>& paso) {
    try {
        paso();
    } catch (const vb::RuntimeError&) {
    } catch (const std::ios_base::failure&) {
    } catch (const fs::filesystem_error&) {
    }
}

std::string SinComillas(std::string texto) {
    texto = vb::Trim(texto);
    if (texto.size() >= 2 && texto.front() == '"' && texto.back() == '"') return texto.substr(1, texto.size() - 2);
    return texto;
}

}  // namespace

bool SeparaLineaAnchos(const std::string& linea, std::string& tabla, std::string& anchos) {
    bool entreComillas = false;
    for (size_t i = 0; i < linea.size(); ++i) {
        if (linea[i] == '"') entreComillas = !entreComillas;
        if (linea[i] == ',' && !entreComillas) {
            tabla = SinComillas(linea.substr(0, i));
            anchos = SinComillas(linea.substr(i + 1));
            return true;
        }
    }
    return false;
}

void GrabaAnchosConsulta(const std::string& Tabla, const std::string& Anchos) {
    const fs::path archivo = suite::ClsArchivoIni::ResolvePath(kArchivoAnchos);
    const fs::path auxiliar = suite::ClsArchivoIni::ResolvePath(kArchivoAnchosAux);
    std::ofstream salida;
    Paso([&] { salida.open(auxiliar, std::ios::binary | std::ios::trunc); });
    Paso([&] {
        std::ifstream entrada(archivo, std::ios::binary);
        std::string linea;
        while (entrada && std::getline(entrada, linea)) {
            if (!linea.empty() && linea.back() == '\r') linea.pop_back();
            std::string tabla, anchos;
            if (SeparaLineaAnchos(vb::Cp1252ToUtf8(linea), tabla, anchos) && vb::EqualsNoCase(tabla, Tabla)) continue;
            salida << linea << "\r\n";
        }
    });
    Paso([&] { salida << vb::Utf8ToCp1252("\"" + Tabla + "\",\"" + Anchos + "\"") << "\r\n"; });
    Paso([&] { salida.close(); });
    Paso([&] {
        std::error_code ec;
        fs::remove(archivo, ec);
    });
    Paso([&] { fs::rename(auxiliar, fs::path(archivo.parent_path()) / kArchivoAnchos); });
}
