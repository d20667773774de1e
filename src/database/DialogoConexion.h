#pragma once
// How the database class asks the operator for connection parameters. The
// login dialog lives above this library (it uses the program's services);
// start-up installs it here once, and the database class and start-up's
// login retries both reach it through this one hook. Without a dialog
// installed a request reads as cancelled.

#include <functional>
#include <string>

struct DatosConexion {
    bool Aceptar = false;
    std::string Base;
    std::string Servidor;
    // 0 SQL Server, 1 Oracle (the dialog's platform list).
    int Plataforma = 0;
};

struct DialogoConexion {
    // Loads the dialog with the database and server given and the logged-in
    // user and password, shows it modally, reads it back and unloads it.
    std::function<DatosConexion(const std::string& Base, const std::string& Servidor)> Pide;
    // Hides the dialog when it is on screen, so a new request can show it.
    std::function<void()> Oculta;
    // Drops the dialog, so the next request creates a new one (process reset).
    std::function<void()> Libera;
};

void InstalaDialogoConexion(DialogoConexion dialogo);
// The installed dialog's request; a cancelled one when none is installed.
DatosConexion PideDatosConexion(const std::string& Base, const std::string& Servidor);
void OcultaDialogoConexion();
void LiberaDialogoConexion();
