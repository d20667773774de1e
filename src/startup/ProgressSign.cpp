/*
 * Shows a small window during long tasks and tells the caller whether cancelling was requested.
 * Dll_Display owns the window and reaches it through Display(), which creates and loads it when
 * needed; CartelCerrar destroys it. The animation and the cancel click depend on events being
 * handled, which CartelMostrar allows once per call, so a long task has to call it repeatedly. The
 * button's caption carries the cancel request from the click handler to CartelMostrar.
 */
#include "startup/ProgressSign.h"

#include <stdexcept>

#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "startup/StockPictures.h"

namespace {

constexpr const char* kCancelar = "&Cancelar";
// The button's caption is the cancel state: it reads this once pressed.
constexpr const char* kAbortado = "Abortado";
constexpr int kOpacidad = 200;

// The frames are built once and kept for the life of the process, so reopening the sign does not
// build them again.
const std::vector<forms::Picture>& Cuadros() {
    static const std::vector<forms::Picture> cuadros = startup_pictures::BusyFrames();
    return cuadros;
}

}  // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay() : Form("Lbf_CtrlDisplay") {
    SetCaption("Procesando Datos");
    SetBackColor(forms::vbWhite);
    SetBorderStyle(forms::vbBSNone);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    Move(0, 0, 7845, 2790);

    forms::Font letra;
    letra.Name = "MS Sans Serif";
    letra.Size = 12;
    letra.Bold = true;
    const int tops[] = {120, 480, 840};
    for (int i = 0; i < 3; ++i) {
        forms::Label& l = LblCtrol.Add(i);
        l.Move(0, tops[i], 7815, 290);
        l.SetAlignment(forms::vbCenter);
        l.SetFont(letra);
        l.SetBackColor(forms::vbWhite);
    }
    Image1.Move(3480, 1320, 1095, 975);
    for (const forms::Picture& p : Cuadros()) ImageList1.Add(p);
    Timer1.SetInterval(100);
    CmdDisplayCancelar.Move(3120, 2400, 1695, 375);
    CmdDisplayCancelar.SetBackColor(forms::vbWhite);
    CmdDisplayCancelar.SetCaption("&Cancelar ");

    Timer1.OnTimer = [this] { Timer1_Timer(); };
    CmdDisplayCancelar.OnClick = [this] { CmdDisplayCancelar_Click(); };
}

void Lbf_CtrlDisplay::Form_Load() {
    // Each step is guarded on its own, so a failure to centre, for example, still leaves the
    // caption, picture and opacity to be set.
    vb::PassOver([&] { CenterOnScreen(); });
    vb::PassOver([&] { CmdDisplayCancelar.SetCaption(kCancelar); });
    vb::PassOver([&] { Image1.SetPicture(ImageList1.Item(1).Picture); });
    vb::PassOver([&] { SetOpacity(kOpacidad); });
}

void Lbf_CtrlDisplay::Timer1_Timer() {
    vb::PassOver([&] {
        ++contador_;
        Image1.SetPicture(ImageList1.Item(contador_).Picture);
        // Frames are numbered from 1 and the counter rises before use, so going back to 0 after
        // frame 12 makes the next tick show frame 1.
        if (contador_ == 12) contador_ = 0;
    });
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click() { CmdDisplayCancelar.SetCaption(kAbortado); }

Dll_Display::Dll_Display() = default;
Dll_Display::~Dll_Display() = default;

Lbf_CtrlDisplay& Dll_Display::Display() {
    if (!display_) display_ = std::make_unique<Lbf_CtrlDisplay>();
    // Touching the window loads it, as the language does.
    if (!display_->IsLoaded()) display_->Load();
    return *display_;
}

vb::Variant Dll_Display::NuloAVacio(const vb::Variant& valor) {
    if (valor.isNull()) return vb::Variant(std::string());
    return vb::Variant(valor.toString());
}

void Dll_Display::CartelInicio(const std::string& Titulo, bool PermiteCancelar) {
    vb::PassOver([&] { Display().SetCaption(Titulo); });
    vb::PassOver([&] { Display().CmdDisplayCancelar.SetVisible(PermiteCancelar); });
    vb::PassOver([&] { Display().Show(forms::vbModeless); });
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1,
                                const std::optional<vb::Variant>& l2, const std::optional<vb::Variant>& l3) {
    Lbf_CtrlDisplay& d = Display();
    const std::optional<vb::Variant>* lineas[] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i)
        if (*lineas[i]) d.LblCtrol(i).SetCaption(NuloAVacio(**lineas[i]).toString());
    d.Refresh();
    // The caption is read before events run, so a click handled by the DoEvents below is reported
    // by the next call. It then stays reported until the caption changes or the window is
    // replaced.
    Cancelado = d.CmdDisplayCancelar.Caption() == kAbortado;
    if (forms::UiHost* host = forms::CurrentHost()) host->DoEvents();
}

void Dll_Display::CartelCerrar() {
    // With no window open, Display() creates and loads one here, which the following steps unload
    // and destroy again.
    vb::PassOver([&] { Display().Hide(); });
    vb::PassOver([&] { Display().Unload(); });
    display_.reset();
}

void Dll_Display::SetSiempre_Visible(bool valor) {
    vb::PassOver([&] { Display().SetAlwaysOnTop(valor); });
}
