#pragma once
// "Intentando reconectar con el servidor…": the modeless window that shows
// the reconnection attempts of a lost connection. The database class loads
// it, runs the attempts while it is shown and unloads it; the operator may
// ask for a new cycle ("Reintentar", enabled during the last attempt of a
// cycle) or close the program ("Cerrar Sistema").

#include <string>

#include "forms/Form.h"

class frmReconectar : public forms::Form {
public:
    frmReconectar();

    // Set by "Cerrar Sistema": the program is to end.
    bool Cancelar = false;
    // Set by "Reintentar": a new cycle of attempts is to start.
    bool Reintentar = false;

    forms::Label& lblMensaje = New<forms::Label>("lblMensaje");
    forms::ProgressBar& prgIntentos = New<forms::ProgressBar>("prgIntentos");
    forms::CommandButton& CmdReintentar = New<forms::CommandButton>("CmdReintentar");
    forms::CommandButton& cmdCancelar = New<forms::CommandButton>("cmdCancelar");

    void Form_Load() override;

    void CmdReintentar_Click();
    void cmdCancelar_Click();

    // The first line of lblMensaje; the routine that lost the connection
    // follows on the next line.
    static constexpr const char* kMensaje = "Intentando reconectar con el servidor...";
};
