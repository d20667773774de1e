#include "lookup/AnchosConsulta.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "runtime/Codepage.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "startup/Settings.h"
#include "suite/ClsArchivoIni.h"
#include "trust/Trust.h"

namespace {

namespace fs = std::filesystem;

std::string SinComillas(std::string texto) {
    texto = vb::Trim(texto);
    if (texto.size() >= 2 && texto.front() == '"' && texto.back() == '"') return texto.substr(1, texto.size() - 2);
    return texto;
}

// The lines of the file without their line ends; false when the file
// cannot be opened or a read fails before its end.
bool LeeLineas(const fs::path& archivo, std::vector<std::string>& lineas) {
    // Widths another account can change, or a FIFO, are read as absent;
    // what is read is what was judged.
    const std::optional<std::string> bytes = trust::ReadTrustedFile(archivo.string());
    if (!bytes) return false;
    std::istringstream entrada(*bytes);
    std::string linea;
    while (std::getline(entrada, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        lineas.push_back(linea);
    }
    return true;
}

// Writes the whole text to a new file and syncs it; false on any failure.
bool EscribeCompleto(const fs::path& ruta, const std::string& texto, mode_t modo) {
    // A FIFO left under the name is refused, not waited on.
    int fd = vb::RegularOnly(::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, modo));
    if (fd < 0) return false;
    // Whatever the umask, and also over a file left from an earlier write.
    bool bien = ::fchmod(fd, modo) == 0;
    size_t escrito = 0;
    while (bien && escrito < texto.size()) {
        ssize_t n = ::write(fd, texto.data() + escrito, texto.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            bien = false;
        } else {
            escrito += static_cast<size_t>(n);
        }
    }
    if (bien && ::fsync(fd) != 0) bien = false;
    if (::close(fd) != 0) bien = false;
    return bien;
}

void SincronizaCarpeta(const fs::path& carpeta) {
    int fd = ::open(carpeta.empty() ? "." : carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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

bool GrabaAnchosConsulta(const std::string& Tabla, const std::string& Anchos) {
    const fs::path archivo = suite::ClsArchivoIni::ResolvePath(kArchivoAnchos);
    const fs::path auxiliar = archivo.parent_path() / kArchivoAnchosAux;

    mode_t modo = 0600;
    struct stat datos {};
    if (::stat(archivo.c_str(), &datos) == 0) {
        // A file the user may not write is not replaced behind its back.
        if (::access(archivo.c_str(), W_OK) != 0) return false;
        modo = datos.st_mode & 07755;
    }

    // The other tables' lines must be read whole, or they would be lost.
    std::vector<std::string> lineas;
    const bool existe = ::stat(archivo.c_str(), &datos) == 0;
    if (!LeeLineas(archivo, lineas) && existe) return false;
    std::string contenido;
    for (const std::string& linea : lineas) {
        std::string tabla, anchos;
        if (SeparaLineaAnchos(vb::Cp1252ToUtf8(linea), tabla, anchos) && vb::EqualsNoCase(tabla, Tabla)) continue;
        contenido += linea + "\r\n";
    }
    contenido += vb::Utf8ToCp1252("\"" + Tabla + "\",\"" + Anchos + "\"") + "\r\n";

    if (!EscribeCompleto(auxiliar, contenido, modo)) {
        std::error_code ec;
        fs::remove(auxiliar, ec);
        return false;
    }
    // One step: the original is replaced only by a complete file.
    if (std::rename(auxiliar.c_str(), archivo.c_str()) != 0) {
        std::error_code ec;
        fs::remove(auxiliar, ec);
        return false;
    }
    SincronizaCarpeta(archivo.parent_path());
    return true;
}

bool LeeLineasAnchos(const std::string& Tabla, std::vector<std::string>& Anchos) {
    const fs::path archivo = suite::ClsArchivoIni::ResolvePath(kArchivoAnchos);
    std::error_code ec;
    if (!fs::exists(archivo, ec)) return false;
    std::vector<std::string> lineas;
    LeeLineas(archivo, lineas);
    for (const std::string& linea : lineas) {
        std::string tabla, anchos;
        if (SeparaLineaAnchos(vb::Cp1252ToUtf8(linea), tabla, anchos) && vb::EqualsNoCase(tabla, Tabla))
            Anchos.push_back(anchos);
    }
    return true;
}

double LeeAncho(const std::string& texto) {
    // A stored number: "." or "," as the decimal point, no groups.
    const std::optional<double> valor = NumeroConfiguracion(texto);
    if (!valor) vb::Raise(13, "Ancho de columna no válido: " + texto);
    return *valor;
}
