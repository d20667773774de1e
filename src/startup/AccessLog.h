#pragma once
// The access log Control_Acceso: one row per run of a program with the
// workstation, user, program, menu task and the times of entry and exit.

#include <string>

// Executable name of the suite's main-menu program, which logs nothing here.
inline constexpr const char* kProgramaMenu = "MQ731HX";
inline constexpr const char* kLoginSupervisor = "SUPERVISOR TALVORE MC";

// How the program-name table treats a name.
enum class EntradaPrograma {
    Ninguna,  // looked up as it is
    Alias,    // logged under another name
    SinTarea, // no menu task is looked up
    SinLog,   // nothing is written
};
// The table entry of a program name (matched without regard to case); for
// an alias, Nombre receives the name it is logged under.
EntradaPrograma EntradaTablaProgramas(const std::string& Programa, std::string& Nombre);

// Times of entry and exit are the workstation's, to the minute, written as
// date literals.

// Writes this run's entry row (Formulario "" logs the executable's name) and
// keeps its Id in gIdControlAcceso. Each failing step is passed over.
void RegistraAccesoFormulario(const std::string& Formulario);

// Writes the exit time into the open row gIdControlAcceso; an error is shown
// in a message box and the routine ends.
void RegistraEgresoAcceso();
