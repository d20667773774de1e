/*
 * Shows a short modal notice and takes it down again after a time or on the button. MsgBoxTemporal
 * fills the shared instance before Show, because Form_Load copies Titulo and Mensaje into the
 * window and Form_Activate reads Espera to run the wait. Either way of closing ends the modal
 * Show, and the last step then destroys the instance so that the next call builds a new one.
 */
#include "startup/TimedMessageBox.h"

#include <memory>
#include <stdexcept>

#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "startup/StockPictures.h"

namespace {

const forms::Picture& Imagen(int i) {
    using startup_pictures::MessageKind;
    // Built on the first call and kept. The order must match the numbers ImagenDeEstilo returns,
    // and i must be 0 to 4, as nothing checks it.
    static const forms::Picture imagenes[] = {
        startup_pictures::MessagePicture(MessageKind::Stop),
        startup_pictures::MessagePicture(MessageKind::Information),
        startup_pictures::MessagePicture(MessageKind::Question),
        startup_pictures::MessagePicture(MessageKind::Exclamation),
        startup_pictures::MessagePicture(MessageKind::Notice),
    };
    return imagenes[i];
}

// The box's single instance; released after each call.
std::unique_ptr<FrmMsgBox>& Instancia() {
    static std::unique_ptr<FrmMsgBox> instancia;
    return instancia;
}

FrmMsgBox& Caja() {
    if (!Instancia()) Instancia() = std::make_unique<FrmMsgBox>();
    return *Instancia();
}

}  // namespace

FrmMsgBox::FrmMsgBox() : Form("FrmMsgBox") {
    SetCaption("Aviso al operador");
    SetBorderStyle(forms::vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetIcon(startup_pictures::MessageWindowIcon());
    Move(0, 0, 6720, 2010);

    lblMensaje.Move(1440, 120, 4935, 1095);
    lblMensaje.SetAlignment(forms::vbCenter);
    lblMensaje.SetWordWrap(true);
    lblMensaje.SetCaption("Atencion!");
    for (int i = 0; i < 5; ++i) {
        forms::Image& img = Image1.Add(i);
        // The five pictures lie on the same spot, so just one may be visible at a time.
        img.Move(120, 240, 1020, 900);
        img.SetStretch(true);
        img.SetPicture(Imagen(i));
        img.SetVisible(i == 4);
    }
    Line1.SetEnds(1320, 1320, 6480, 1320);
    Line1.SetBorderColor(forms::RGB(128, 128, 128));
    CmdAceptar.Move(2040, 1440, 3375, 495);
    CmdAceptar.SetCaption("&Aceptar");
    CmdAceptar.SetDefault(true);

    CmdAceptar.OnClick = [this] { CmdAceptar_Click(); };
}

void FrmMsgBox::ActualizarLeyenda() {
    SetCaption(Titulo);
    lblMensaje.SetCaption(Mensaje);
    lblMensaje.Refresh();
}

void FrmMsgBox::Form_Load() {
    vb::PassOver([&] { CenterOnScreen(); });
    vb::PassOver([&] { SetCaption(Titulo); });
    vb::PassOver([&] { lblMensaje.SetCaption(Mensaje); });
}

void FrmMsgBox::Form_Activate() {
    // DoEvents below can let another activation in; esperando_ keeps it from starting a second
    // wait inside the first.
    if (Espera <= 0 || esperando_) return;
    esperando_ = true;
    try {
        // Elapsed time on the monotonic clock, so a wait across midnight or
        // a change of the system clock lasts what it should.
        forms::UiHost& host = forms::Host();
        const std::int64_t inicio = host.TickCount();
        // Seconds to milliseconds: an Espera of 3 waits until 3000 ticks have passed since inicio.
        const std::int64_t espera = static_cast<std::int64_t>(Espera) * 1000;
        while (host.TickCount() - inicio < espera) {
            host.DoEvents();
            // Pressing "&Aceptar" during the wait unloads the box.
            if (!IsLoaded() || !Visible()) {
                esperando_ = false;
                return;
            }
            host.Sleep(5);
        }
        // Hiding is enough to end the modal Show; the box is still loaded, and MsgBoxTemporal
        // unloads it.
        Hide();
    } catch (const std::exception&) {
        // The box stays until the operator presses "&Aceptar".
    }
    esperando_ = false;
}

void FrmMsgBox::CmdAceptar_Click() { Unload(); }

int ImagenDeEstilo(int16_t Estilo) {
    // The whole value is compared, not its bits: 48 gives 3, but 20 (16 + 4) gives 4.
    switch (Estilo) {
    case 16: return 0;
    case 64: return 1;
    case 32: return 2;
    case 48: return 3;
    default: return 4;
    }
}

void MsgBoxTemporal(const std::string& Mensaje, int16_t Estilo, const std::string& Titulo, int16_t Espera) {
    vb::PassOver([&] {
        Caja().Mensaje = Mensaje;
        Caja().Titulo = Titulo;
        Caja().Espera = Espera;
    });
    vb::PassOver([&] {
        for (forms::Image& img : Caja().Image1) img.SetVisible(false);
        Caja().Image1(ImagenDeEstilo(Estilo)).SetVisible(true);
    });
    vb::PassOver([&] { Caja().Show(forms::vbModal); });
    vb::PassOver([&] {
        // After a timed close the box is hidden but loaded and needs the Unload; after the button
        // it is already unloaded and only the reset remains.
        if (Instancia() && Instancia()->IsLoaded()) Instancia()->Unload();
        Instancia().reset();
    });
}
