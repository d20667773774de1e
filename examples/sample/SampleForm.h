#pragma once
// How to write a window.
//
// 1. Derive from forms::Form and pass the window's name to it.
// 2. Declare each control as a reference member created by New<T>(name), and
//    each control array by NewArray<T>(name, {indexes}); the form owns them,
//    and the order of the members is the window's control order.
// 3. In the constructor place each control with its design record, one line
//    per control (forms/Layout.h), set the few properties outside the record
//    and wire the events:
//        cmdAceptar.OnClick = [this] { cmdAceptar_Click(); };
//    For an array, wire each element and pass its index on:
//        for (auto& o : optColor) o.OnClick = [this, i = o.Index()] { optColor_Click(i); };
// 4. Override the Form_* events the window handles (Form_Load runs once per
//    load, Form_QueryUnload / Form_Unload may cancel by setting `cancel`).
// 5. Callers set the public members, Show(vbModal) and read them back; the
//    window hides (or unloads) itself to end a modal show.
//
// This sample holds one control of every kind; the drawing host's tests
// show it.

#include <string>

#include "forms/Form.h"

namespace forms {

class SampleForm : public Form {
public:
    SampleForm();

    bool Aceptar = false;  // true after "Aceptar"
    int Ticks = 0;         // times the timer fired
    std::string Log;       // events seen, for tests

    Toolbar& Kelvast1 = New<Toolbar>("Kelvast1");
    SSTab& SSTab1 = New<SSTab>("SSTab1");
    ControlArray<Label>& lblCampo = NewArray<Label>("lblCampo", {0, 1});
    ControlArray<TextBox>& TxtFields = NewArray<TextBox>("TxtFields", {0, 1});
    CheckBox& chkActivo = New<CheckBox>("chkActivo");
    Frame& fraColor = New<Frame>("fraColor");
    ControlArray<OptionButton>& optColor = NewArray<OptionButton>("optColor", {0, 1, 2});
    ComboBox& cboTipo = New<ComboBox>("cboTipo");
    ListBox& lstItems = New<ListBox>("lstItems");
    ListView& ListView1 = New<ListView>("ListView1");
    TreeView& TreeView1 = New<TreeView>("TreeView1");
    FlexGrid& MSFlexGrid1 = New<FlexGrid>("MSFlexGrid1");
    PictureBox& picProgreso = New<PictureBox>("picProgreso");
    Image& imgLogo = New<Image>("imgLogo");
    ImageList& ImageList1 = New<ImageList>("ImageList1");
    ProgressBar& ProgressBar1 = New<ProgressBar>("ProgressBar1");
    HScrollBar& HScroll1 = New<HScrollBar>("HScroll1");
    Line& Line1 = New<Line>("Line1");
    Timer& Timer1 = New<Timer>("Timer1");
    CommandButton& cmdAceptar = New<CommandButton>("cmdAceptar");
    CommandButton& cmdCancelar = New<CommandButton>("cmdCancelar");
    StatusBar& sbStatusBar = New<StatusBar>("sbStatusBar");

    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    void Kelvast1_BotonPulsado(std::string& clave);
    void TxtFields_KeyPress(int index, int& keyAscii);
    void TxtFields_Validate(int index, bool& cancel);
    void optColor_Click(int index);
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void Timer1_Timer();
};

}  // namespace forms
