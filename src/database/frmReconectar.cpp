/*
 * Builds the reconnection window and turns its two buttons into flags. The click handlers do no
 * reconnecting: they only raise Reintentar or Cancelar, which the code running the attempts has to
 * read while the window is up.
 */
#include "database/frmReconectar.h"

#include "forms/Host.h"

frmReconectar::frmReconectar() : forms::Form("frmReconectar") {
    SetCaption("Intentando reconectar con el servidor…");
    SetBorderStyle(forms::vbFixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    Move(0, 0, 5415, 2235);

    forms::Font fuente;
    fuente.Name = "Segoe UI";
    fuente.Size = 9.75;
    lblMensaje.SetFont(fuente);
    lblMensaje.SetAlignment(forms::vbCenter);
    lblMensaje.SetWordWrap(true);
    lblMensaje.Move(240, 180, 4935, 615);
    lblMensaje.SetCaption(kMensaje);

    prgIntentos.SetMin(0);
    prgIntentos.SetMax(100);
    prgIntentos.Move(240, 900, 4935, 285);

    CmdReintentar.SetCaption("Reintentar");
    CmdReintentar.SetEnabled(false);
    CmdReintentar.Move(1200, 1380, 1455, 375);
    CmdReintentar.OnClick = [this] { CmdReintentar_Click(); };

    cmdCancelar.SetCaption("Cerrar Sistema");
    cmdCancelar.Move(2760, 1380, 1455, 375);
    cmdCancelar.OnClick = [this] { cmdCancelar_Click(); };
}

void frmReconectar::Form_Load() {
    // Centred on the screen, halves rounded toward zero to whole twips.
    if (auto* host = forms::CurrentHost()) {
        // On a screen 15360 twips wide the left edge is (15360 - 5415) / 2 = 4972. Without a host
        // the window stays where the constructor put it.
        SetLeft((host->ScreenWidth() - Width()) / 2);
        SetTop((host->ScreenHeight() - Height()) / 2);
    }
    // A close request left from an earlier showing must not end the new one.
    Cancelar = false;
    prgIntentos.SetValue(0);
}

void frmReconectar::CmdReintentar_Click() { Reintentar = true; }

void frmReconectar::cmdCancelar_Click() { Cancelar = true; }
