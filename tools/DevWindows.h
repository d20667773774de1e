#pragma once
// The windows the development launcher can open. Each window file in
// tools/windows/ registers one entry:
//
//     static const bool registrada = RegistraVentanaDesarrollo({
//         "FrmConsComprobantes", "--TC <tipo> [--Filtro <condición>]",
//         [](const MiembrosDesarrollo& m) {
//             FrmConsComprobantes f;
//             f.TC = m.Valor("TC");
//             f.Filtro = m.Valor("Filtro");
//             f.Show(forms::vbModal);
//             return MiembrosDesarrollo::Salida{{"NroComprobante", f.NroComprobante}, ...};
//         }});
//
// The launcher sets the members from "--<Miembro> <valor>" pairs, runs the
// program's start-up, opens the window and prints the members it returns.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class MiembrosDesarrollo {
public:
    using Salida = std::vector<std::pair<std::string, std::string>>;

    // The value given as --<nombre> (without regard to case); `siFalta` when none.
    std::string Valor(const std::string& nombre, const std::string& siFalta = "") const;
    bool Tiene(const std::string& nombre) const;
    void Pone(const std::string& nombre, std::string valor);

private:
    std::map<std::string, std::string> valores_;  // by upper-case name
};

struct VentanaDesarrollo {
    std::string nombre;
    std::string opciones;  // the members it takes, for --list
    std::function<MiembrosDesarrollo::Salida(const MiembrosDesarrollo&)> abre;
};

bool RegistraVentanaDesarrollo(VentanaDesarrollo ventana);
const std::vector<VentanaDesarrollo>& VentanasDesarrollo();
