#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"

namespace forms {

// The suite's toolbar (type name "Kelvast"): a row of command buttons, each
// with a key. GRABAR and CERRAR are always there; six optional buttons are
// switched by HabilitaBoton1..6:
//   1 NUEVO, 2 BORRAR, 3 CONSULTAR, 4 PLANILLA, 5 REPORTE, 6 CANCELAR.
// A pressed button, or its function key passed through ProcesaTecla, raises
// BotonPulsado with the button's key.
class Toolbar : public Control {
public:
    struct Button {
        std::string Key;
        std::string Caption;
        std::string ToolTipText;
        int KeyCode = 0;      // function key bound to it (0: none)
        int Switch = 0;       // its HabilitaBoton number (0: always there)
        bool Enabled = true;  // switched on
    };
    Toolbar(Form& form, std::string name, int index = -1);

    const std::vector<Button>& Buttons() const { return buttons_; }
    // The button of a key (without regard to case), nullptr when none.
    const Button* FindButton(std::string_view key) const;
    // Whether a button is shown and can be pressed.
    bool IsAvailable(std::string_view key) const;

    bool HabilitaBoton1() const { return switchOn(1); }
    bool HabilitaBoton2() const { return switchOn(2); }
    bool HabilitaBoton3() const { return switchOn(3); }
    bool HabilitaBoton4() const { return switchOn(4); }
    bool HabilitaBoton5() const { return switchOn(5); }
    bool HabilitaBoton6() const { return switchOn(6); }
    void SetHabilitaBoton1(bool v) { setSwitch(1, v); }
    void SetHabilitaBoton2(bool v) { setSwitch(2, v); }
    void SetHabilitaBoton3(bool v) { setSwitch(3, v); }
    void SetHabilitaBoton4(bool v) { setSwitch(4, v); }
    void SetHabilitaBoton5(bool v) { setSwitch(5, v); }
    void SetHabilitaBoton6(bool v) { setSwitch(6, v); }

    // Flat or raised look; any value (the window styling sets it).
    const vb::Variant& StyleBar() const { return styleBar_; }
    void SetStyleBar(const vb::Variant& v);

    // Keys bound to buttons: F2 NUEVO, F5 CONSULTAR, F10 GRABAR, Escape
    // CERRAR. A bound key of an available button raises BotonPulsado and is
    // consumed (keyCode becomes 0); any other key, and the key of a button
    // switched off, passes unchanged. The shift state plays no part.
    void ProcesaTecla(int& keyCode, int shift = 0);

    // The operator presses a button; an unavailable one does nothing.
    void PulsarBoton(std::string_view key);

    std::function<void(std::string& clave)> OnBotonPulsado;

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    bool switchOn(int n) const;
    void setSwitch(int n, bool v);
    std::vector<Button> buttons_;
    vb::Variant styleBar_;
};

}  // namespace forms
