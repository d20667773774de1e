// The program's windows for var_screenshot, each filled with what it shows
// in use, so a person can look at every one without a database.

#include <memory>

#include "database/frmReconectar.h"
#include "login/frmAcceso.h"
#include "qt/Screenshot.h"
#include "startup/ProgressSign.h"
#include "startup/TimedMessageBox.h"

namespace {

std::unique_ptr<forms::Form> Acceso() {
    auto f = std::make_unique<frmAcceso>();
    f->Load();
    f->TxtServidor.SetText("LOCAL");
    return f;
}

// As a first start without the demo shows it: no registered connection,
// every box with its hint.
std::unique_ptr<forms::Form> AccesoSinDemo() {
    auto f = std::make_unique<frmAcceso>();
    f->Load();
    return f;
}

std::unique_ptr<forms::Form> Reconectar() {
    auto f = std::make_unique<frmReconectar>();
    f->Load();
    f->lblMensaje.SetCaption(std::string(frmReconectar::kMensaje) + "\r\nAbrirRecordset");
    f->prgIntentos.SetValue(40);
    return f;
}

std::unique_ptr<forms::Form> Cartel() {
    auto f = std::make_unique<Lbf_CtrlDisplay>();
    f->Load();
    const char* lineas[] = {"Iniciando Aplicacion", "VARIACIONES", "Espere por favor"};
    for (int i = 0; i < 3; ++i) f->LblCtrol(i).SetCaption(lineas[i]);
    f->CmdDisplayCancelar.SetVisible(true);
    return f;
}

std::unique_ptr<forms::Form> Aviso() {
    auto f = std::make_unique<FrmMsgBox>();
    f->Titulo = "Atencion!";
    f->Mensaje = "El precio de lista se actualizó correctamente.";
    f->Load();
    for (int i = 0; i < 5; ++i) f->Image1(i).SetVisible(i == ImagenDeEstilo(64));
    return f;
}

const bool registrados = [] {
    qthost::RegisterScreenshotForm("frmAcceso", Acceso);
    qthost::RegisterScreenshotForm("frmAcceso_SinDemo", AccesoSinDemo);
    qthost::RegisterScreenshotForm("frmReconectar", Reconectar);
    qthost::RegisterScreenshotForm("Lbf_CtrlDisplay", Cartel);
    qthost::RegisterScreenshotForm("FrmMsgBox", Aviso);
    return true;
}();

}  // namespace
