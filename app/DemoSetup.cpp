#include "DemoSetup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "database/Session.h"
#include "demo/DemoData.h"
#include "runtime/Files.h"
#include "suite/App.h"
#include "trust/Trust.h"

namespace fs = std::filesystem;

namespace {

// The schema folder: a copy beside the executable, else the installed one
// (<prefix>/share/variaciones/schema; the build tree links its own there),
// else the folder the build names, if any.
fs::path CarpetaEsquema(const fs::path& ejecutable) {
    std::vector<fs::path> candidatas = {ejecutable.parent_path() / "schema",
                                        ejecutable.parent_path() / "../share/variaciones/schema"};
#ifdef VAR_APP_SCHEMA_DIR
    candidatas.emplace_back(VAR_APP_SCHEMA_DIR);
#endif
    std::error_code ec;
    for (const fs::path& c : candidatas)
        if (fs::is_directory(c / "pos", ec)) return c;
    throw std::runtime_error("no se encuentra la carpeta schema/ de la base de demostración");
}

// The installation settings of the demo: the statistics database's name.
void EscribeInstalacion(const fs::path& carpeta) {
    const fs::path archivo = carpeta / kArchivoInstalacion;
    std::error_code ec;
    if (fs::exists(archivo, ec)) return;
    // A FIFO put under the name in between is refused, not waited on.
    const int fd = vb::RegularOnly(trust::OpenOwnFile(archivo.string(), O_WRONLY | O_NONBLOCK));
    if (fd < 0) throw std::runtime_error("no se puede escribir " + archivo.string());
    const bool escrito =
        vb::WriteAll(fd, std::string("[Estadisticas]\r\nBase=") + demo_data::kDemoStatisticsDatabase + "\r\n");
    if (::close(fd) != 0 || !escrito) throw std::runtime_error("no se puede escribir " + archivo.string());
}

}  // namespace

fs::path PreparaDemo(const fs::path& ejecutable) {
    // The folder VAR_DATA_DIR names, where the refusal of the per-user one
    // sends the operator. Everything on the way is judged before anything
    // is made; the map VAR_DATASOURCES names is not read, the demo has its
    // own.
    const char* nombrada = std::getenv("VAR_DATA_DIR");
    const fs::path carpeta = nombrada && *nombrada ? suite::App::OwnFolderIn(nombrada, "demo")
                                                   : suite::App::OwnFolderInUserData("demo");
    const fs::path mapa = carpeta / demo_data::kDataSourceMapName;
    // A folder that lacks one of the demo's databases (made by an earlier
    // version) is built again whole.
    if (!demo_data::DemoDataFolderComplete(carpeta)) demo_data::BuildDemoDataFolder(carpeta, CarpetaEsquema(ejecutable));
    EscribeInstalacion(carpeta);
    ::setenv("VAR_DATA_DIR", carpeta.c_str(), 1);
    ::setenv("VAR_DATASOURCES", mapa.c_str(), 1);
    return carpeta;
}
