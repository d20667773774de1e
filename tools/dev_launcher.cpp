// Development launcher: runs the program's normal start-up on the suite's
// command line (or on the demo installation), opens one window modally under
// the Qt host with the members given, and prints the members once it closes.
//
//   var_dev_launcher --demo --window FrmConsComprobantes --TC RM/PENDIENTES
//   var_dev_launcher --window FrmConsComprobantes --TC FC "@Server=S;@DbName=D;@Usuario=U;"
//   var_dev_launcher --list
//
// Not part of the shipped program.

#include <iostream>
#include <string>
#include <vector>

#include "DemoSetup.h"
#include "DevWindows.h"
#include "qt/QtHost.h"
#include "runtime/Strings.h"
#include "startup_sequence/Startup.h"
#include "suite/App.h"

// siFalta is used only when the name was never given; a value given as empty text comes back
// empty.
std::string MiembrosDesarrollo::Valor(const std::string& nombre, const std::string& siFalta) const {
    const auto it = valores_.find(vb::UCase(nombre));
    return it == valores_.end() ? siFalta : it->second;
}
bool MiembrosDesarrollo::Tiene(const std::string& nombre) const { return valores_.count(vb::UCase(nombre)) > 0; }
void MiembrosDesarrollo::Pone(const std::string& nombre, std::string valor) {
    // Upper-casing here matches the lookups above, and a repeated option keeps its last value.
    valores_[vb::UCase(nombre)] = std::move(valor);
}

namespace {

// A local static is built on first use, so window files can register during static initialisation,
// whatever order their files are initialised in.
std::vector<VentanaDesarrollo>& Registro() {
    static std::vector<VentanaDesarrollo> ventanas;
    return ventanas;
}

// The pointer refers to an element of the vector, so it holds only while no further window is
// registered. The first entry wins among equal names.
const VentanaDesarrollo* Busca(const std::string& nombre) {
    for (const VentanaDesarrollo& v : Registro())
        if (vb::EqualsNoCase(v.nombre, nombre)) return &v;
    return nullptr;
}

int Uso() {
    std::cerr << "uso: var_dev_launcher [--demo] --window <Ventana> [--<Miembro> <valor> ...] [\"@Server=...;\"]\n"
                 "     var_dev_launcher --list\n";
    return 2;
}

}  // namespace

// Returns a value so that the call can initialise a static constant, which makes it run before
// main.
bool RegistraVentanaDesarrollo(VentanaDesarrollo ventana) {
    Registro().push_back(std::move(ventana));
    return true;
}

const std::vector<VentanaDesarrollo>& VentanasDesarrollo() { return Registro(); }

int main(int argc, char** argv) {
    bool demo = false;
    std::string ventana;
    std::string linea;
    MiembrosDesarrollo miembros;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--list") {
            for (const VentanaDesarrollo& v : Registro()) std::cout << v.nombre << "  " << v.opciones << "\n";
            return 0;
        }
        if (a == "--demo") {
            demo = true;
        } else if (a == "--window" && i + 1 < argc) {
            ventana = argv[++i];
        } else if (a.rfind("--", 0) == 0 && a.size() > 2 && i + 1 < argc) {
            // The next argument is taken as the value even if it starts with "--"; an option in
            // last place has none and ends in the usage text.
            miembros.Pone(a.substr(2), argv[++i]);
        } else if (a.rfind("--", 0) == 0) {
            return Uso();
        } else {
            linea += (linea.empty() ? "" : " ") + a;
        }
    }
    // Looked up before the demo data is built, so a wrong name ends the run early.
    const VentanaDesarrollo* elegida = Busca(ventana);
    if (!elegida) {
        if (!ventana.empty()) std::cerr << "var_dev_launcher: no hay ventana " << ventana << " (--list)\n";
        return Uso();
    }
    if (demo) {
        try {
            std::cerr << "Datos de demostración: " << PreparaDemo(argv[0]).string() << "\n";
        } catch (const std::exception& e) {
            std::cerr << "var_dev_launcher: " << e.what() << "\n";
            return 1;
        }
        // A command line given by the user takes precedence over the demo one.
        if (linea.empty()) linea = kLineaComandoDemo;
    }
    // Has to be in place before IniciaAplicacion, which runs the start-up on it.
    SetProcessCommandLine(linea);

    return qthost::RunQtApplication(
        argc, argv,
        [&] {
            std::string cadenaConexion;
            IniciaAplicacion(false, "", cadenaConexion, 3);
            // The members are printed and flushed before FinalizaAplicacion shuts the program
            // down.
            for (const auto& [nombre, valor] : elegida->abre(miembros)) std::cout << nombre << "=" << valor << "\n";
            std::cout.flush();
            FinalizaAplicacion();
        },
        suite::App::Title());
}
