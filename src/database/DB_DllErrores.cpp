// The error dialog of the class and the error log "TVERR.LOG".
//
// Each line of the log: the date as mm-dd-yyyy, a blank, the time as
// hh:mm:ss, " Rutina: ", "- " and the routine (nothing when none was
// passed), " Mensaje ", the message shown, " Respondió : " and the answer
// word; Windows-1252, ended by CR LF, appended.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "database/DB_Dll.h"
#include "database/DB_DllInternal.h"
#include "forms/Host.h"
#include "runtime/Codepage.h"
#include "runtime/DateTime.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "suite/App.h"
#include "suite/ClsUtilidades.h"
#include "trust/Trust.h"

namespace {

std::string PalabraRespuesta(int respuesta) {
    switch (respuesta) {
        case forms::vbRetry: return "Reintentar";
        case forms::vbIgnore: return "Ignorar";
        case forms::vbAbort: return "Abortar";
        case forms::vbCancel: return "Cancelar";
        case forms::vbYes: return "Sí";
        case forms::vbNo: return "No";
        default: return {};
    }
}

std::string FechaHora(const vb::DateTime& momento) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02d-%02d-%04d %02d:%02d:%02d", momento.month(), momento.day(),
                  momento.year(), momento.hour(), momento.minute(), momento.second());
    return texto;
}

}  // namespace

int16_t DB_Dll::TratamientoErrores(const vb::RuntimeError& CodErr, int Botones,
                                   const std::optional<std::string>& Rutina) {
    // Every step passes over its own failure: a log that cannot be written
    // loses the line, the answer still goes back.
    std::string ruta;
    vb::PassOver([&] {
        const std::string carpeta = suite::ClsUtilidades().AgregaBarra(suite::App::Path());
        ruta = gLogErr.empty() ? carpeta + "TVERR.LOG" : gLogErr;
    });
    const std::string mensaje =
        "Ha ocurrido el Siguiente Error (" + std::to_string(CodErr.Number()) + ") " + vb::Trim(CodErr.Description());
    const std::string parteRutina = Rutina ? " - " + *Rutina : std::string();
    const std::string titulo = CodErr.Source() + parteRutina + " Aviso al operador!!! - 5 ";
    if (CodErr.Number() == 0) return 0;

    int respuesta = 0;
    try {
        respuesta = forms::Host().MsgBox(mensaje, Botones, titulo);
    } catch (const vb::RuntimeError&) {
        respuesta = 0;
    } catch (const std::logic_error&) {
        // No host to show it.
        if (dbdll::HayHost()) throw;
        respuesta = 0;
    }

    try {
        const vb::DateTime momento = forms::Now();
        const std::string linea = FechaHora(momento) + " Rutina: " + (Rutina ? "- " + vb::Trim(*Rutina) : "") +
                                  " Mensaje " + vb::Trim(mensaje) + " Respondió : " + PalabraRespuesta(respuesta);
        // A FIFO under the log's name is no log, and is never waited on.
        const int fd = ruta.empty() ? -1 : vb::RegularOnly(trust::OpenOwnFile(ruta, O_WRONLY | O_APPEND | O_NONBLOCK));
        if (fd >= 0) {
            vb::WriteAll(fd, vb::Utf8ToCp1252(linea) + "\r\n");
            ::close(fd);
        }
    } catch (const std::exception&) {
    }
    return static_cast<int16_t>(respuesta);
}
