#pragma once
// The program's own command line: the suite's parameter string, --demo and
// --help.

#include <string>
#include <vector>

struct ArgumentosPrograma {
    bool ayuda = false;
    bool demo = false;
    // The suite's parameter string: the other arguments joined with blanks.
    std::string linea;
};

ArgumentosPrograma LeeArgumentos(const std::vector<std::string>& argumentos);

// The usage text --help prints.
std::string TextoAyuda();

// A parameter string whose last pair lacks its closing ";" gets one, so its
// last value is read like the others.
std::string CierraUltimoParametro(const std::string& linea);

// Whether the windows have a desktop session to show in: DISPLAY or
// WAYLAND_DISPLAY, or a Qt platform chosen that needs none.
bool HaySesionEscritorio();
