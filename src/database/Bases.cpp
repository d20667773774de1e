/*
 * Appends connection records to the workstation's list and reads them back. RegistrarBaseEnArchivo
 * checks the values, reads the file to see how it ends and appends through the same descriptor.
 * LeeArchivoBases splits the content into records, and the line ends it accepts include the lone
 * CR that the writer may put in.
 */
#include "database/Bases.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "runtime/Codepage.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "suite/ClsArchivoIni.h"
#include "trust/Trust.h"

namespace {

constexpr const char* kArchivoBases = "BASES.TXT";

// The error_code form does not throw when the check fails; such a path counts as absent.
bool Existe(const std::string& ruta) {
    std::error_code ec;
    return std::filesystem::exists(ruta, ec);
}

// The bytes from the descriptor's offset to the end.
bool LeeHastaElFin(int fd, std::string& bytes) {
    char bloque[16384];
    for (;;) {
        // read may return fewer bytes than asked for, so only 0 means the end. A call interrupted
        // by a signal is repeated; any other error gives false, with the part already read left in
        // bytes.
        const ssize_t n = ::read(fd, bloque, sizeof bloque);
        if (n > 0) {
            bytes.append(bloque, static_cast<size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

std::string RutaArchivoBases() {
    // An installation copied from Windows may spell the name in any case.
    return suite::ClsArchivoIni::ResolvePath(kArchivoBases);
}

void RegistrarBaseEnArchivo(std::string Nombre, std::string Base, std::string Servidor, bool EsOracle) {
    if (EsOracle) Servidor = "#" + Servidor;
    const std::string campos[] = {vb::Trim(Nombre), vb::Trim(Base), "", "", vb::Trim(Servidor)};
    // Checked before the file is opened, so a refused value neither creates nor changes it.
    for (const auto& campo : campos) {
        if (campo.find_first_of(",\r\n") != std::string::npos)
            vb::Raise(vb::err::InvalidProcedureCall,
                      "El valor \"" + campo + "\" no puede registrarse: contiene una coma o un salto de línea");
    }

    const std::string ruta = RutaArchivoBases();
    // Made for the user alone when missing; read and appended through one
    // descriptor, which a FIFO under the name never gets.
    const int fd = vb::RegularOnly(trust::OpenOwnFile(ruta, O_RDWR | O_APPEND | O_NONBLOCK));
    if (fd < 0) vb::Raise(vb::err::PathFileAccessError, "No se pudo escribir " + ruta);
    std::string contenido;
    if (!LeeHastaElFin(fd, contenido)) {
        ::close(fd);
        vb::Raise(vb::err::PathFileAccessError, "No se pudo leer " + ruta);
    }
    // For "a\r\nb" the last line is "b"; for "a\r\n" it is empty. Without any CR LF the whole
    // content counts.
    const size_t salto = contenido.rfind("\r\n");
    const std::string ultimaLinea = salto == std::string::npos ? contenido : contenido.substr(salto + 2);

    std::string registro = vb::Join({campos[0], campos[1], campos[2], campos[3], campos[4]}, ",") + "\r\n";
    // The CR ends an unfinished line. Leftover blanks need none, since the reader trims each
    // field.
    if (!vb::Trim(vb::Cp1252ToUtf8(ultimaLinea)).empty()) registro = "\r" + registro;

    const bool escrito = vb::WriteAll(fd, vb::Utf8ToCp1252(registro));
    // close is called first, so the descriptor is released after a failed write too, and an error
    // reported only on closing still counts.
    if (::close(fd) != 0 || !escrito) vb::Raise(vb::err::PathFileAccessError, "No se pudo escribir " + ruta);
}

std::vector<RegistroBase> LeeArchivoBases(const std::string& ruta) {
    std::vector<RegistroBase> registros;
    // A list another account can change, or a FIFO, is read as absent; the
    // file is read as it was judged.
    const std::optional<std::string> bytes = trust::ReadTrustedFile(ruta);
    if (!bytes) {
        // A file that exists and passes the TrustedFile test but gave no bytes is a read failure;
        // the other cases return an empty list.
        if (Existe(ruta) && trust::TrustedFile(ruta)) vb::Raise(vb::err::PathFileAccessError, "No se pudo leer " + ruta);
        return registros;
    }
    const std::string texto = vb::Cp1252ToUtf8(*bytes);

    size_t inicio = 0;
    while (inicio <= texto.size()) {
        size_t fin = texto.find_first_of("\r\n", inicio);
        std::string linea = texto.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
        if (!vb::Trim(linea).empty()) {
            std::vector<std::string> campos = vb::Split(linea, ",");
            // "A,B" is filled up with three empty fields; a sixth field is dropped.
            campos.resize(5);
            for (auto& campo : campos) campo = vb::Trim(campo);
            registros.push_back({campos[0], campos[1], campos[2], campos[3], campos[4]});
        }
        if (fin == std::string::npos) break;
        // CR LF is one break of two characters; a lone CR or LF is one.
        inicio = fin + (texto.compare(fin, 2, "\r\n") == 0 ? 2 : 1);
    }
    return registros;
}
