/*
 * Shows a trapped error to the operator, appends a line about it to a log and hands the answer
 * back as a number. The short overloads and the ErrorSteps question all end in the three-argument
 * ManejoErrores, which opens the log, builds the texts, asks, and writes only once the answer is
 * known. A std::exception from building the log path, showing the box or writing the line is
 * swallowed there, so that trouble with the log does not cost the caller its answer.
 */
#include "startup/ErrorDialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "forms/Host.h"
#include "runtime/Codepage.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "suite/Suite.h"
#include "trust/Trust.h"

namespace {

std::string EnvText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An answer with no word here, such as 1 (OK) or the 0 of a box that failed, gives an empty text,
// and the log line then ends after "Respondió : ".
std::string AnswerWord(int answer) {
    switch (answer) {
    case 4: return "Reintentar";
    case 5: return "Ignorar";
    case 3: return "Abortar";
    case 2: return "Cancelar";
    case 6: return "Sí";
    case 7: return "No";
    default: return {};
    }
}

std::string TwoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// mm-dd-yyyy hh:mm:ss, whatever the locale.
std::string LogStamp(const vb::DateTime& t) {
    char year[8];
    std::snprintf(year, sizeof year, "%04d", t.year());
    return TwoDigits(t.month()) + "-" + TwoDigits(t.day()) + "-" + year + " " + TwoDigits(t.hour()) + ":" +
           TwoDigits(t.minute()) + ":" + TwoDigits(t.second());
}

}  // namespace

std::string CarpetaLogManejoErrores() {
    // "temp" only decides; the folder itself is "tmp".
    std::string carpeta;
    if (!EnvText("temp").empty()) carpeta = EnvText("tmp");
    carpeta = vb::Trim(carpeta);
    if (carpeta.empty()) {
        try {
            carpeta = suite::gEquipo().CarpetaPredeterminada();
        } catch (const std::exception&) {
            carpeta.clear();
        }
    }
    carpeta = suite::gUtil().AgregaBarra(carpeta);
    // The empty test must come first, because back() may not be called on an empty string. The
    // caller can append a file name directly.
    if (carpeta.empty() || carpeta.back() != '/') carpeta += '/';
    return carpeta;
}

int16_t ManejoErrores(const vb::RuntimeError& CodErr, const std::optional<vb::Variant>& Botones,
                      const std::optional<std::string>& Rutina) {
    std::string ruta;
    try {
        ruta = CarpetaLogManejoErrores() + "TVERR.LOG";
    } catch (const std::exception&) {
    }
    // Opened before the number is looked at: a call with number 0 still
    // leaves the (possibly empty) log behind.
    // A FIFO under the log's name is no log, and is never waited on.
    struct Log {
        // -1 means there is no log. The destructor closes the file on every way out, including the
        // early return for error number 0.
        int fd = -1;
        ~Log() {
            if (fd >= 0) ::close(fd);
        }
    } log;
    if (!ruta.empty()) log.fd = vb::RegularOnly(trust::OpenOwnFile(ruta, O_WRONLY | O_APPEND | O_NONBLOCK));

    const std::string mensaje = "Ha ocurrido el Siguiente Error (" + std::to_string(CodErr.Number()) + ") " +
                                vb::Trim(CodErr.Description());
    std::string rutina;
    if (Rutina) rutina = " - " + *Rutina;
    const std::string titulo = CodErr.Source() + rutina + " Aviso al operador!!! - 2 ";
    int32_t botones = kBotonesManejoErrores;
    if (Botones) {
        try {
            // A style that cannot be converted falls back to 18, so the dialog still appears.
            botones = Botones->toLong();
        } catch (const std::exception&) {
            botones = kBotonesManejoErrores;
        }
    }
    if (CodErr.Number() == 0) return 0;

    int respuesta = 0;
    try {
        respuesta = forms::MsgBox(mensaje, botones, titulo);
    } catch (const std::exception&) {
        // 0 is no button, so a caller that tests for 4 and 5 takes it as leaving the routine.
        respuesta = 0;
    }
    if (log.fd >= 0) {
        try {
            // `rutina` still carries its separator and Trim removes only the outer blanks: for
            // "Cfg" the line reads "Rutina: - Cfg Mensaje ...".
            const std::string linea = LogStamp(forms::Now()) + " Rutina: " + vb::Trim(rutina) + " Mensaje " +
                                      vb::Trim(mensaje) + " Respondió : " + AnswerWord(respuesta) + "\r\n";
            vb::WriteAll(log.fd, vb::Utf8ToCp1252(linea));
        } catch (const std::exception&) {
        }
    }
    return static_cast<int16_t>(respuesta);
}

int16_t ManejoErrores(const vb::RuntimeError& CodErr) {
    return ManejoErrores(CodErr, std::nullopt, std::nullopt);
}

int16_t ManejoErrores(const vb::RuntimeError& CodErr, const std::string& Rutina) {
    return ManejoErrores(CodErr, std::nullopt, std::string(Rutina));
}

int16_t ManejoErrores(const vb::RuntimeError& CodErr, const char* Rutina) {
    // `Rutina` must not be null, since a std::string is built straight from it.
    return ManejoErrores(CodErr, std::nullopt, std::string(Rutina));
}

vb::ErrorSteps::Ask ManejoErroresAsk() {
    return [](const vb::RuntimeError& e, const std::string& rutina) -> int { return ManejoErrores(e, rutina); };
}
