#pragma once
// The tab control, the status bar and the suite's toolbar.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"

namespace forms {

// Tabbed container (type name "SSTab"). Tabs are numbered from 0; a control
// is placed on a page with SetContainer(tabs, page).
class SSTab : public Control {
public:
    SSTab(Form& form, std::string name, int index = -1, int tabs = 3);
    bool CanFocus() const override { return true; }
    int Tabs() const { return static_cast<int>(pages_.size()); }
    void SetTabs(int count);
    // The page shown. Setting it raises Click(previous page) when it changes;
    // a page outside 0..Tabs-1 raises 380.
    int Tab() const { return tab_; }
    void SetTab(int v);
    std::string TabCaption(int page) const;
    void SetTabCaption(int page, std::string caption);
    bool TabEnabled(int page) const;
    void SetTabEnabled(int page, bool v);
    bool TabVisible(int page) const;
    void SetTabVisible(int page, bool v);
    // Raised after the page changes, with the page shown before.
    std::function<void(int previousTab)> OnTabClick;
    // The operator picks a page (ignored for a disabled one).
    void ClickTab(int page);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    struct Page {
        std::string caption;
        bool enabled = true;
        bool visible = true;
    };
    void CheckPage(int page) const;
    std::vector<Page> pages_;
    int tab_ = 0;
};

class StatusBar;

class Panel {
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    double Width() const { return width_; }
    void SetWidth(double v);
    double MinWidth() const { return minWidth_; }
    void SetMinWidth(double v);
    int AutoSize() const { return autoSize_; }  // sbrNoAutoSize, sbrSpring, sbrContents
    void SetAutoSize(int v);
    int Alignment() const { return alignment_; }
    void SetAlignment(int v);
    int Style() const { return style_; }  // 0 text; 5 time, 6 date drawn by the host
    void SetStyle(int v);
    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::string v);

private:
    friend class StatusBar;
    explicit Panel(StatusBar& owner) : owner_(&owner) {}
    StatusBar* owner_;
    int index_ = 0;
    std::string key_;
    std::string text_;
    double width_ = 1440;
    double minWidth_ = 0;
    int autoSize_ = sbrNoAutoSize;
    int alignment_ = 0;
    int style_ = 0;
    std::string toolTip_;
};

// Panels are numbered from 1 and found by key without regard to case.
class StatusBar : public Control {
public:
    StatusBar(Form& form, std::string name, int index = -1);
    ~StatusBar() override;

    class PanelList {
    public:
        // Adds at `index` (-1 the end).
        Panel& Add(std::string key = {}, std::string text = {}, int index = -1);
        int Count() const { return static_cast<int>(owner_->panels_.size()); }
        Panel& Item(int index) const;
        Panel& Item(std::string_view key) const;
        void Remove(int index);
        void Clear();

    private:
        friend class StatusBar;
        explicit PanelList(StatusBar* owner) : owner_(owner) {}
        StatusBar* owner_;
    };

    PanelList& Panels() { return panelList_; }
    // Style 1 shows SimpleText over the whole bar instead of the panels.
    int Style() const { return style_; }
    void SetStyle(int v);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(std::string v);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    friend class Panel;
    void Renumber();
    std::vector<std::unique_ptr<Panel>> panels_;
    PanelList panelList_{this};
    int style_ = 0;
    std::string simpleText_;
};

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
