// vastrelo_script: the program's start-up and main window without a person.
//
//   vastrelo_script [--datasources MAP] [--data-dir DIR] [--command-line TEXT] SCRIPT
//
// Runs the real start-up on the command line (the suite's parameter string;
// the password comes from VAR_PASSWORD, as for the program), loads the
// price-variation window under the scripted host and carries out SCRIPT
// ("-" reads the standard input). Exit status: 0 done, 1 bad arguments or a
// script line that cannot be carried out (an error a command lets out
// included), 2 a message box the script did not answer, 3 the program ended
// itself (a failed start-up, or an error it let out while loading or
// unloading its window), 4 answers the script queued were never asked for.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "Guion.h"
#include "forms/Host.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "runtime/Errors.h"
#include "startup_sequence/Startup.h"

namespace {

int Uso(std::ostream& o, int codigo) {
    o << "usage: vastrelo_script [--datasources MAP] [--data-dir DIR] [--command-line TEXT] SCRIPT\n"
         "  MAP   the data-source map (else $VAR_DATASOURCES)\n"
         "  DIR   the program folder (else $VAR_DATA_DIR)\n"
         "  TEXT  the suite's parameter string, e.g. \"@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;"
         "@ParametroAdicional=2|V;\"\n"
         "        (the password is read from $VAR_PASSWORD)\n"
         "  SCRIPT  the script file, \"-\" for the standard input\n"
         "The workstation's number and date format comes from LC_ALL, LC_NUMERIC or LANG, the first\n"
         "set: a Spanish one (es_AR.UTF-8) types and shows \"1.234,5\" and day/month/year.\n\n"
      << kAyudaGuion;
    return codigo;
}

}  // namespace

int main(int argc, char** argv) {
    std::string linea, archivo;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto siguiente = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a);
            return argv[++i];
        };
        try {
            if (a == "--help" || a == "-h") return Uso(std::cout, 0);
            if (a == "--datasources")
                ::setenv("VAR_DATASOURCES", siguiente().c_str(), 1);
            else if (a == "--data-dir")
                ::setenv("VAR_DATA_DIR", siguiente().c_str(), 1);
            else if (a == "--command-line")
                linea = siguiente();
            else if (archivo.empty())
                archivo = a;
            else
                return Uso(std::cerr, 1);
        } catch (const std::invalid_argument&) {
            return Uso(std::cerr, 1);
        }
    }
    if (archivo.empty()) return Uso(std::cerr, 1);
    std::ifstream abierto;
    if (archivo != "-") {
        abierto.open(archivo);
        if (!abierto) {
            std::cerr << "vastrelo_script: no se puede leer " << archivo << "\n";
            return 1;
        }
    }
    std::istream& guion = archivo == "-" ? std::cin : abierto;

    AnfitrionGuion anfitrion(std::cout);
    forms::HostScope usa(anfitrion);
    SetProcessCommandLine(linea);
    int codigo = 0;
    auto ventana = std::make_unique<frm_v_Vastrelo>();
    try {
        ventana->Load();
        EjecutaGuion(guion, *ventana, anfitrion, std::cout);
        if (ventana->IsLoaded()) ventana->Unload();
        if (anfitrion.QuedanRespuestas()) {
            std::cerr << "vastrelo_script: quedaron respuestas sin usar\n";
            codigo = 4;
        }
    } catch (const MensajeInesperado& m) {
        std::cerr << "vastrelo_script: mensaje sin respuesta: " << m.texto << "\n";
        codigo = 2;
    } catch (const ErrorGuion& e) {
        // Line 0: the window's load or unload, outside the script's lines.
        std::cerr << "vastrelo_script: " << (e.linea > 0 ? "línea " + std::to_string(e.linea) : "fuera del guion")
                  << ": " << e.motivo << "\n";
        codigo = 1;
    } catch (const forms::ProgramEnded& fin) {
        std::cerr << "vastrelo_script: el programa terminó (" << fin.code << ")\n";
        codigo = 3;
    } catch (const vb::RuntimeError& e) {
        // An error nothing handles ends the program, as the run-time does.
        std::cerr << "vastrelo_script: el programa terminó por el error " << e.Number() << ": " << e.Description()
                  << "\n";
        codigo = 3;
    } catch (const std::exception& e) {
        std::cerr << "vastrelo_script: el programa terminó: " << e.what() << "\n";
        codigo = 3;
    }
    std::cout.flush();
    // The window and the program-wide objects go with the process.
    ventana.release();
    std::_Exit(codigo);
}
