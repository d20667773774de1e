// "Crear Acceso Directo": a desktop entry that starts the program on the
// typed connection. The entry carries no password; the program asks for it.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "ado/DataSources.h"
#include "forms/Host.h"
#include "login/frmAcceso.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "suite/App.h"
#include "trust/OwnFolders.h"
#include "trust/Trust.h"

namespace fs = std::filesystem;

namespace {

std::string Entorno(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v ? std::string(v) : std::string();
}

// The user's desktop folder: XDG_DESKTOP_DIR, else the one named in the
// user-dirs file of the desktop, else ~/Desktop.
fs::path CarpetaEscritorio() {
    if (std::string dir = Entorno("XDG_DESKTOP_DIR"); !dir.empty()) return dir;
    const std::string home = Entorno("HOME");
    if (home.empty()) vb::Raise(vb::err::PathFileAccessError, "No se encontró la carpeta del usuario");

    std::string config = Entorno("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    // A FIFO under the name is no list of folders, and is never waited on.
    std::istringstream dirs(vb::ReadRegularFile((fs::path(config) / "user-dirs.dirs").string()).value_or(""));
    for (std::string linea; std::getline(dirs, linea);) {
        linea = vb::Trim(linea);
        const std::string clave = "XDG_DESKTOP_DIR=";
        if (linea.rfind(clave, 0) != 0) continue;
        std::string valor = linea.substr(clave.size());
        if (valor.size() >= 2 && valor.front() == '"' && valor.back() == '"') valor = valor.substr(1, valor.size() - 2);
        if (valor.rfind("$HOME", 0) == 0) valor = home + valor.substr(5);
        if (!valor.empty()) return valor;
    }
    return fs::path(home) / "Desktop";
}

// An argument of an Exec line: quoted, with the characters the quoting
// reserves escaped, and "%" doubled so it is no field code.
std::string ArgumentoExec(const std::string& arg) {
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
        if (c == '%') out += '%';
    }
    return out + "\"";
}

// A value of a desktop entry: backslashes and control characters escaped,
// so no value can start a line of its own.
std::string ValorEntrada(const std::string& valor) {
    std::string out;
    for (char c : valor) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

void frmAcceso::CmdLineaComando_Click() {
    try {
        const fs::path escritorio = CarpetaEscritorio();
        std::string nombre = vb::Trim(suite::App::Title());
        if (nombre.empty()) nombre = suite::App::EXEName();
        // The desktop runs what lies there: it is made, and used, only as
        // the user's own, so no entry found or written there is another's.
        std::vector<trust::Fault> fallas;
        std::string real;
        if (!trust::MakeOwnFolders(escritorio.string(), fallas, &real))
            vb::Raise(vb::err::PathFileAccessError,
                      trust::Refusal("No se puede usar la carpeta del escritorio " + escritorio.string(), fallas,
                                     "indique otra carpeta en la variable XDG_DESKTOP_DIR",
                                     suite::App::OwnFolders()));
        const fs::path ruta = fs::path(real) / (nombre + ".desktop");
        if (fs::exists(ruta)) {
            forms::MsgBox("El acceso directo ya existe.", forms::vbInformation, "Acceso Directo");
            return;
        }

        const std::string argumentos = " ; @server=" + TxtServidor.Text() + "; @dbname=" + TxtDbName.Text() +
                                       "; @usuario=" + TxtUserId.Text() +
                                       "; @Password=; @ParametroAdicional=; ostr@ ; @UsuarioLogeado = ; @Caja=;";
        const fs::path programa = fs::read_symlink("/proc/self/exe");
        // The program folder and data-source map of this run go with the
        // entry, so it starts on the same installation (the demo's too).
        std::string entorno;
        auto variable = [&entorno](const char* nombre, const std::string& valor) {
            if (!valor.empty()) entorno += ArgumentoExec(std::string(nombre) + "=" + valor) + " ";
        };
        variable("VAR_DATA_DIR", suite::App::Path());
        variable("VAR_DATASOURCES", ado::DataSources::Path());
        if (!entorno.empty()) entorno = "env " + entorno;

        {
            const std::string entrada =
                "[Desktop Entry]\nType=Application\nName=" + ValorEntrada(nombre) + "\nExec=" +
                ValorEntrada(entorno + ArgumentoExec(programa.string()) + " " + ArgumentoExec(argumentos)) +
                "\nPath=" + ValorEntrada(suite::App::Path()) + "\nTerminal=false\n";
            // A FIFO put under the name since the look above is refused, not waited on.
            const int fd = vb::RegularOnly(trust::OpenOwnFile(ruta.string(), O_WRONLY | O_TRUNC | O_NONBLOCK));
            if (fd < 0) vb::Raise(vb::err::PathFileAccessError, "No se pudo escribir " + ruta.string());
            const bool escrito = vb::WriteAll(fd, entrada);
            if (::close(fd) != 0 || !escrito)
                vb::Raise(vb::err::PathFileAccessError, "No se pudo escribir " + ruta.string());
        }
        // A launcher the desktop runs: the user's alone.
        fs::permissions(ruta, fs::perms::owner_all, fs::perm_options::replace);
    } catch (const vb::RuntimeError& e) {
        forms::MsgBox("Se ha producido un error: " + e.Description(), forms::vbCritical, "Error");
        return;
    } catch (const fs::filesystem_error& e) {
        forms::MsgBox("Se ha producido un error: " + vb::DescriptionOf(vb::FileErrorNumber(e.code())) + " (" +
                          e.path1().string() + ")",
                      forms::vbCritical, "Error");
        return;
    }
    forms::MsgBox("Acceso directo creado correctamente en el escritorio.", forms::vbInformation, "Acceso Directo");
}
