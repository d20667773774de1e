// Every reader and writer of a set-up file, and the error logs beside them,
// with a FIFO under the file's name: one put there after the start judged
// the folder, or one another program holds open. None waits on it: a reader
// takes it as absent, a writer refuses it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ado/DataSources.h"
#include "database/Bases.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/ScriptedHost.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/MascarasConsulta.h"
#include "runtime/Errors.h"
#include "startup/ErrorDialog.h"
#include "startup/Formatting.h"
#include "suite/App.h"
#include "suite/ClsArchivoIni.h"
#include "support/InChild.h"
#include "testing/ScopedEnv.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Each case puts a FIFO under one file name in a folder of its own, runs one reader or writer in a
// child process and compares the short text it returns with the expected one.
TEST(SetUpFilesTest, AFifoUnderASetUpNameIsNeverWaitedOn) {
    testing_support::TempDir dir{"var-fifo"};
    forms::ScriptedHost host;
    forms::HostScope use{host};
    // The central error dialog logs into $tmp when $temp is set.
    testing_support::ScopedEnv temp{"temp", std::string("x")};
    // Stays unset here; the central dialog's case sets it to its own folder inside the child, so
    // the value does not reach the parent or the next case.
    testing_support::ScopedEnv tmp{"tmp", std::nullopt};

    // Returns nothing: a refusal shows up as a raised error, so the caller's "agregada" is reached
    // only when the append went through.
    const auto mascara = [](const std::string& ruta) {
        RegistroMascaraConsulta r;
        r.Titulo = r.Tabla = "V_TA_RUBROS";
        r.Campos = "|Descripcion|IdRubro|";
        AgregaMascara(ruta, r);
    };
    // paso receives the case's folder; the functions that take no path find that folder through
    // the program path set in the loop.
    const struct {
        const char* caso;
        const char* nombre;
        std::function<std::string(const fs::path&)> paso;
        const char* esperado;
    } casos[] = {
        {"the masks: none found", "consultas.tlv",
         [](const fs::path& c) {
             RegistroMascaraConsulta r;
             return BuscaMascara((c / "consultas.tlv").string(), "V_TA_RUBROS", r) ? "hallada" : "ninguna";
         },
         "ninguna"},
        {"the masks' file, as the lookups ask for it: missing", "consultas.tlv",
         [](const fs::path& c) { return ExisteArchivo((c / "consultas.tlv").string()) ? "existe" : "falta"; },
         "falta"},
        {"a mask appended: refused", "consultas.tlv",
         [&](const fs::path& c) {
             mascara((c / "consultas.tlv").string());
             return "agregada";
         },
         "error 75"},
        {"the widths: none read", "CONSULTASLEN.TLV",
         [](const fs::path&) {
             std::vector<std::string> anchos;
             LeeLineasAnchos("V_TA_RUBROS", anchos);
             return std::to_string(anchos.size()) + " anchos";
         },
         "0 anchos"},
        {"widths stored: refused", "CONSULTASLEN.TLV",
         [](const fs::path&) { return GrabaAnchosConsulta("V_TA_RUBROS", "1|2|") ? "grabados" : "no"; }, "no"},
        {"widths stored through a FIFO as their scratch file: refused", "CONSULTASLEN.AUX",
         [](const fs::path&) { return GrabaAnchosConsulta("V_TA_RUBROS", "1|2|") ? "grabados" : "no"; }, "no"},
        {"the connections: none", "BASES.TXT",
         [](const fs::path&) { return std::to_string(LeeArchivoBases(RutaArchivoBases()).size()) + " bases"; },
         "0 bases"},
        {"the connection lookups ask for: missing", "BASES.TXT",
         [](const fs::path&) { return ExisteArchivo(RutaArchivoBases()) ? "existe" : "falta"; }, "falta"},
        {"a connection registered: refused", "BASES.TXT",
         [](const fs::path&) {
             RegistrarBaseEnArchivo("B / S", "b", "s", false);
             return "registrada";
         },
         "error 75"},
        {"the settings: the default", "MQ731hx.INI",
         [](const fs::path&) { return suite::ClsArchivoIni().LeeIni("MQ731hx.INI", "Variaciones", "Clave", "def"); },
         "def"},
        {"a setting stored: refused", "MQ731hx.INI",
         [](const fs::path&) {
             // Here a refusal is the return value false, whereas appending a mask or registering a
             // connection raises error 75.
             return suite::ClsArchivoIni().GrabaIni("MQ731hx.INI", "Variaciones", "Clave", "1") ? "grabada" : "no";
         },
         "no"},
        {"the installation's login: none", "instalacion.ini",
         [](const fs::path&) { return "[" + UsuarioBaseDeDatos() + "]"; }, "[]"},
        {"the data-source map: no entry", "datasources.ini",
         [](const fs::path& c) {
             ado::DataSources::SetPath((c / "datasources.ini").string());
             return ado::DataSources::Lookup("LOCAL") ? "entrada" : "ninguna";
         },
         "ninguna"},
        {"the central error dialog: answered, no log", "TVERR.LOG",
         [&](const fs::path& c) {
             ::setenv("tmp", c.c_str(), 1);
             // Queued before the call because the dialog takes its answer from the scripted host.
             // vbIgnore is 5, the text expected.
             host.AnswerNext(forms::vbIgnore);
             return std::to_string(ManejoErrores(vb::RuntimeError(5, "x"), "R"));
         },
         "5"},
        {"the database class's error dialog: answered, no log", "TVERR.LOG",
         [&](const fs::path&) {
             host.AnswerNext(forms::vbRetry);
             return std::to_string(DB_Dll().TratamientoErrores(vb::RuntimeError(5, "x"), 18, "R"));
         },
         "4"},
    };
    int n = 0;
    for (const auto& c : casos) {
        // Nobody holds the FIFO (an open waits for the other end), or another
        // program holds it open for reading and writing (an open goes through,
        // and a read waits for bytes).
        for (const bool sostenida : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (sostenida ? ", the FIFO held open" : ""));
            // The counter runs across both loops: the second case uses folders 3 and 4, so no run
            // meets files left by another.
            const fs::path carpeta = dir / std::to_string(++n);
            fs::create_directory(carpeta);
            // Set in the parent before the child starts, so the child inherits it.
            suite::App::SetPath(carpeta.string());
            const fs::path fifo = carpeta / c.nombre;
            // Mode 0600 gives group and others no access, so a mask file is turned down here for
            // being a FIFO and not for its permissions.
            ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            // The alarm's signal ends the child after 60 seconds if the call blocks. Succeeded is
            // then false, and the test fails instead of hanging.
            const auto hijo = test_support::InChild([&]() -> std::string {
                ::alarm(60);
                // On Linux, opening a FIFO for both reading and writing does not wait. The
                // descriptor is left open until the child ends: it counts as a writer, so a later
                // open for reading succeeds and a blocking read would wait for bytes instead of
                // reporting the end of the file.
                if (sostenida) ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
                try {
                    return c.paso(carpeta);
                } catch (const vb::RuntimeError& e) {
                    return "error " + std::to_string(e.Number());
                }
            });
            EXPECT_TRUE(hijo.Succeeded()) << "waited on the FIFO (status " << hijo.status << ")";
            EXPECT_EQ(hijo.text, c.esperado);
            struct stat st {};
            // lstat looks at the name without opening it, so this check cannot wait. The name may
            // be gone, but a regular file in its place would mean that a writer replaced the FIFO.
            EXPECT_TRUE(::lstat(fifo.c_str(), &st) != 0 || S_ISFIFO(st.st_mode)) << "replaced by a file";
        }
    }
    // The loop changed the program path in this process, and later tests must not see it.
    suite::App::Reset();
    ado::DataSources::SetPath("");
}

}  // namespace
