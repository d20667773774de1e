#pragma once
// The open-file dialog: the caller sets the members, calls MuestraAbrir and
// reads the outcome back.

#include <string>

namespace suite {

class ClsDialogoArchivo {
public:
    std::string TituloDialogo;
    // "Description|pattern[;pattern]|..." ("Imagenes|*.jpg;*.png").
    std::string FiltroArchivos;
    // Kept as the callers set them (1 and True: open an existing file); the
    // host's dialog is always an open-file dialog.
    int ModoDialogo = 1;
    bool OpcionDialogo = true;

    // Outcome of the last MuestraAbrir.
    bool DialogoCancelado = false;
    // The chosen path; empty when the operator cancelled.
    std::string NombreArchivo;

    // Shows the modal open-file dialog through the UI host.
    void MuestraAbrir();
};

}  // namespace suite
