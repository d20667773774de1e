#include "database/Bases.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/Codepage.h"
#include "runtime/Errors.h"
#include "runtime/Strings.h"
#include "suite/ClsArchivoIni.h"
#include "trust/Trust.h"

namespace {

constexpr const char* kArchivoBases = "BASES.TXT";

bool Existe(const std::string& ruta) {
    std::error_code ec;
    return std::filesystem::exists(ruta, ec);
}

std::string LeeBytes(const std::string& ruta) {
    std::ifstream in(ruta, std::ios::binary);
    if (!in) vb::Raise(vb::err::PathFileAccessError, "No se pudo leer " + ruta);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) vb::Raise(vb::err::PathFileAccessError, "No se pudo leer " + ruta);
    return bytes.str();
}

}  // namespace

std::string RutaArchivoBases() {
    // An installation copied from Windows may spell the name in any case.
    return suite::ClsArchivoIni::ResolvePath(kArchivoBases);
}

void RegistrarBaseEnArchivo(std::string Nombre, std::string Base, std::string Servidor, bool EsOracle) {
    if (EsOracle) Servidor = "#" + Servidor;
    const std::string campos[] = {vb::Trim(Nombre), vb::Trim(Base), "", "", vb::Trim(Servidor)};
    for (const auto& campo : campos) {
        if (campo.find_first_of(",\r\n") != std::string::npos)
            vb::Raise(vb::err::InvalidProcedureCall,
                      "El valor \"" + campo + "\" no puede registrarse: contiene una coma o un salto de línea");
    }

    const std::string ruta = RutaArchivoBases();
    std::string ultimaLinea;
    if (Existe(ruta)) {
        std::string contenido = LeeBytes(ruta);
        size_t salto = contenido.rfind("\r\n");
        ultimaLinea = salto == std::string::npos ? contenido : contenido.substr(salto + 2);
    }

    std::string registro = vb::Join({campos[0], campos[1], campos[2], campos[3], campos[4]}, ",") + "\r\n";
    if (!vb::Trim(vb::Cp1252ToUtf8(ultimaLinea)).empty()) registro = "\r" + registro;

    // Made for the user alone when missing.
    if (!trust::TouchOwnFile(ruta)) vb::Raise(vb::err::PathFileAccessError, "No se pudo escribir " + ruta);
    std::ofstream out(ruta, std::ios::binary | std::ios::app);
    if (!out) vb::Raise(vb::err::PathFileAccessError, "No se pudo escribir " + ruta);
    out << vb::Utf8ToCp1252(registro);
    out.close();
    if (!out) vb::Raise(vb::err::PathFileAccessError, "No se pudo escribir " + ruta);
}

std::vector<RegistroBase> LeeArchivoBases(const std::string& ruta) {
    std::vector<RegistroBase> registros;
    // A list another account can change is read as absent.
    if (!Existe(ruta) || !trust::TrustedFile(ruta)) return registros;
    const std::string texto = vb::Cp1252ToUtf8(LeeBytes(ruta));

    size_t inicio = 0;
    while (inicio <= texto.size()) {
        size_t fin = texto.find_first_of("\r\n", inicio);
        std::string linea = texto.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
        if (!vb::Trim(linea).empty()) {
            std::vector<std::string> campos = vb::Split(linea, ",");
            campos.resize(5);
            for (auto& campo : campos) campo = vb::Trim(campo);
            registros.push_back({campos[0], campos[1], campos[2], campos[3], campos[4]});
        }
        if (fin == std::string::npos) break;
        inicio = fin + (texto.compare(fin, 2, "\r\n") == 0 ? 2 : 1);
    }
    return registros;
}
