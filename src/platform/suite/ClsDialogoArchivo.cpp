/*
 * Runs the UI host's open-file dialog with the caller's title and filter; no choice or an empty
 * path counts as cancelled.
 */
#include "suite/ClsDialogoArchivo.h"

#include "forms/Host.h"

namespace suite {

void ClsDialogoArchivo::MuestraAbrir() {
    forms::FileDialogOptions options;
    options.Title = TituloDialogo;
    options.Filter = FiltroArchivos;
    auto chosen = forms::Host().OpenFileDialog(options);
    DialogoCancelado = !chosen || chosen->empty();
    NombreArchivo = DialogoCancelado ? std::string() : *chosen;
}

}  // namespace suite
