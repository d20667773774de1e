#pragma once
// The progress sign: a small borderless, semi-transparent window with three
// centred lines, a busy animation and an optional cancel button, shown while
// a long task runs. Dll_Display drives it; one program-wide instance
// (gCartel) serves the whole program. The sign only reports a cancel request;
// what to do with it is the caller's decision.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "forms/Form.h"
#include "runtime/Variant.h"

// The sign's window.
class Lbf_CtrlDisplay : public forms::Form {
public:
    Lbf_CtrlDisplay();

    forms::ControlArray<forms::Label>& LblCtrol = NewArray<forms::Label>("LblCtrol");
    forms::Image& Image1 = New<forms::Image>("Image1");
    forms::ImageList& ImageList1 = New<forms::ImageList>("ImageList1");
    forms::Timer& Timer1 = New<forms::Timer>("Timer1");
    forms::CommandButton& CmdDisplayCancelar = New<forms::CommandButton>("CmdDisplayCancelar");

    // The animation frame shown last (0 right after load and after frame 12).
    int16_t Contador() const { return contador_; }

    void Form_Load() override;

private:
    void Timer1_Timer();
    void CmdDisplayCancelar_Click();
    int16_t contador_ = 0;
};

class Dll_Display {
public:
    Dll_Display();
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Title as the caption, the cancel button only when PermiteCancelar;
    // shown modeless (the caller goes on at once). Failures are passed over.
    void CartelInicio(const std::string& Titulo, bool PermiteCancelar);
    // Sets the lines given (a Null one shows empty, a left-out one keeps its
    // text), repaints, reports whether the operator pressed the cancel button
    // since the sign opened, and lets waiting events run once (the animation
    // and the button's click). Failures reach the caller.
    void CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1 = std::nullopt,
                       const std::optional<vb::Variant>& l2 = std::nullopt,
                       const std::optional<vb::Variant>& l3 = std::nullopt);
    // Hides and unloads the window and drops it; the next CartelInicio starts
    // afresh. Closing a sign that is not open does nothing visible.
    void CartelCerrar();
    // Keeps the sign above every other window (or not).
    void SetSiempre_Visible(bool valor);

    // The window while one exists (nullptr after CartelCerrar), for tests and
    // the screenshot tool.
    Lbf_CtrlDisplay* Ventana() const { return display_.get(); }

private:
    // The window, created and loaded on first use by any operation.
    Lbf_CtrlDisplay& Display();
    static vb::Variant NuloAVacio(const vb::Variant& valor);

    std::unique_ptr<Lbf_CtrlDisplay> display_;
};
