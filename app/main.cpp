// Variaciones de Precios. Started by the suite's menu program with its
// parameter string as arguments, e.g.
//   variaciones "@Server=S;@DbName=D;@Usuario=U;@ParametroAdicional=7|V;@Caja=3;"
// or with --demo on the demo installation (--help lists the options).

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Arguments.h"
#include "DemoSetup.h"
#include "PrimerInicio.h"
#include "forms/Constants.h"
#include "forms/Host.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "qt/QtHost.h"
#include "startup_sequence/Startup.h"
#include "suite/App.h"

namespace {

std::filesystem::path Ejecutable(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0, ec) : exe;
}

}  // namespace

int main(int argc, char** argv) {
    const ArgumentosPrograma argumentos = LeeArgumentos(std::vector<std::string>(argv + 1, argv + argc));
    if (argumentos.ayuda) {
        std::cout << TextoAyuda();
        return 0;
    }
    if (!HaySesionEscritorio()) {
        std::cerr << "variaciones: se necesita una sesión de escritorio (DISPLAY o WAYLAND_DISPLAY) "
                     "para mostrar sus ventanas.\n";
        return 1;
    }
    std::string linea = argumentos.linea;
    // What keeps the program from starting: a program folder it cannot
    // trust, or no data-source map.
    std::string aviso;
    try {
        if (argumentos.demo) {
            const std::filesystem::path carpeta = PreparaDemo(Ejecutable(argv[0]));
            (void)suite::App::Path();
            std::cout << "Datos de demostración: " << carpeta.string() << std::endl;
            if (linea.empty()) linea = kLineaComandoDemo;
        } else {
            (void)suite::App::Path();
            aviso = CompruebaConfiguracion();
        }
    } catch (const suite::ProgramFolderError& e) {
        aviso = e.what();
    } catch (const std::exception& e) {
        std::cerr << "variaciones: " << e.what() << "\n";
        return 1;
    }
    if (!aviso.empty()) {
        // Say so, also to a terminal, and end.
        std::string texto = aviso;
        for (size_t p; (p = texto.find('\r')) != std::string::npos;) texto.erase(p, 1);
        std::cerr << "variaciones: " << texto << "\n";
        return qthost::RunQtApplication(
            argc, argv,
            [&aviso] {
                forms::MsgBox(aviso, forms::vbExclamation, suite::App::Title());
                forms::Host().EndProgram(1);
            },
            suite::App::Title());
    }
    SetProcessCommandLine(CierraUltimoParametro(linea));

    // The main window's load handler runs the start-up; closing the window
    // ends the program. The window lives until the process ends.
    return qthost::RunQtApplication(
        argc, argv, [] { (new frm_v_Vastrelo())->Show(); }, suite::App::Title());
}
