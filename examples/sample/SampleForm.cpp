/*
 * Builds and runs a sample window with two tabs, entry fields on the first and lists on the
 * second. The constructor places the controls and wires their events to the handlers below, and
 * Form_Load fills the lists, grid and status bar with fixed demo data. Handlers record what
 * happened in the public Log, Aceptar and Ticks. The accept and cancel handlers hide the window
 * instead of unloading it, so the caller can still read the result.
 */
#include "sample/SampleForm.h"

#include "forms/Host.h"

namespace forms {

SampleForm::SampleForm() : Form("SampleForm") {
    SetCaption("Ventana de ejemplo");
    Move(0, 0, 9600, 7800);
    SetBorderStyle(vbFixedSingle);
    SetStartUpPosition(vbStartUpScreen);
    // Without key preview, Form_KeyDown would not see keys typed while a control has the focus.
    SetKeyPreview(true);

    Kelvast1.Move(0, 0, 9600, 600);
    Kelvast1.OnBotonPulsado = [this](std::string& clave) { Kelvast1_BotonPulsado(clave); };

    SSTab1.Move(120, 720, 9360, 5400);
    SSTab1.SetTabs(2);
    SSTab1.SetTabCaption(0, "Datos");
    SSTab1.SetTabCaption(1, "Listas");

    // Page 0: entry fields bound to their columns, a check box, an option group.
    const char* captions[] = {"Código", "Descripción"};
    const char* columns[] = {"Codigo", "Descripcion"};
    for (int i = 0; i < 2; ++i) {
        auto& label = lblCampo(i);
        label.SetContainer(SSTab1, 0);
        label.Move(240, 480 + i * 420, 1400, 285);
        label.SetCaption(captions[i]);
        auto& text = TxtFields(i);
        text.SetContainer(SSTab1, 0);
        text.Move(1700, 480 + i * 420, 3000, 315);
        text.SetDataField(columns[i]);
        // The index is captured by value because the handler runs long after the loop variable is
        // gone.
        text.OnKeyPress = [this, i](int& keyAscii) { TxtFields_KeyPress(i, keyAscii); };
        text.OnValidate = [this, i](bool& cancel) { TxtFields_Validate(i, cancel); };
    }
    TxtFields(0).SetMaxLength(25);

    chkActivo.SetContainer(SSTab1, 0);
    chkActivo.Move(240, 1380, 2000, 285);
    chkActivo.SetCaption("Activo");
    chkActivo.SetDataField("Activo");

    fraColor.SetContainer(SSTab1, 0);
    fraColor.Move(240, 1800, 4000, 1300);
    fraColor.SetCaption("Color");
    const char* colours[] = {"Rojo", "Verde", "Azul"};
    for (int i = 0; i < 3; ++i) {
        auto& opt = optColor(i);
        // The container is the frame, not the tab page, so the positions below count from the
        // frame's corner and the three options exclude one another as one group.
        opt.SetContainer(fraColor);
        opt.Move(120, 240 + i * 320, 1800, 285);
        opt.SetCaption(colours[i]);
        opt.SetValue(i == 0);  // design value: set before the event is wired
        opt.OnClick = [this, i] { optColor_Click(i); };
    }

    cboTipo.SetContainer(SSTab1, 0);
    cboTipo.Move(4800, 480, 2400, 315);
    cboTipo.SetStyle(vbComboDropdownList);
    cboTipo.SetDataField("Tipo");

    picProgreso.SetContainer(SSTab1, 0);
    picProgreso.Move(240, 3300, 8800, 375);
    imgLogo.SetContainer(SSTab1, 0);
    imgLogo.Move(7400, 1800, 1095, 975);
    imgLogo.SetStretch(true);
    ProgressBar1.SetContainer(SSTab1, 0);
    ProgressBar1.Move(240, 3800, 8800, 255);
    HScroll1.SetContainer(SSTab1, 0);
    HScroll1.Move(240, 4200, 8800, 255);
    HScroll1.SetMax(100);
    HScroll1.SetLargeChange(10);
    HScroll1.OnChange = [this] { ProgressBar1.SetValue(HScroll1.Value()); };
    Line1.SetContainer(SSTab1, 0);
    Line1.SetEnds(240, 4600, 9040, 4600);

    // Page 1: the list controls.
    lstItems.SetContainer(SSTab1, 1);
    lstItems.Move(240, 480, 2400, 1800);
    ListView1.SetContainer(SSTab1, 1);
    ListView1.Move(2800, 480, 6200, 1800);
    ListView1.SetView(lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetHideSelection(false);
    TreeView1.SetContainer(SSTab1, 1);
    TreeView1.Move(240, 2400, 4000, 2700);
    TreeView1.SetLineStyle(1);
    MSFlexGrid1.SetContainer(SSTab1, 1);
    MSFlexGrid1.Move(4400, 2400, 4600, 2700);

    Timer1.SetInterval(100);
    Timer1.OnTimer = [this] { Timer1_Timer(); };

    cmdAceptar.Move(5400, 6240, 1695, 495);
    cmdAceptar.SetCaption("&Aceptar");
    cmdAceptar.SetDefault(true);
    cmdAceptar.OnClick = [this] { cmdAceptar_Click(); };
    cmdCancelar.Move(7200, 6240, 1695, 495);
    cmdCancelar.SetCaption("&Cancelar");
    cmdCancelar.SetCancel(true);
    cmdCancelar.OnClick = [this] { cmdCancelar_Click(); };

    sbStatusBar.Move(0, 7080, 9600, 300);
}

void SampleForm::Form_Load() {
    Log += "Load;";
    Kelvast1.SetHabilitaBoton1(false);
    for (const char* t : {"General", "Especial", "Oferta"}) cboTipo.AddItem(t);
    cboTipo.SetListIndex(0);
    for (const char* t : {"Uno", "Dos", "Tres"}) lstItems.AddItem(t);

    ListView1.ColumnHeaders().Add("CODIGO", "Código", 1200);
    ListView1.ColumnHeaders().Add("NOMBRE", "Nombre", 3000);
    auto& row = ListView1.ListItems().Add("@1", "1");
    // Sub-item 1 is the second column, NOMBRE; the item's own text fills CODIGO.
    row.SetSubItems(1, "Primero");
    auto& red = ListView1.ListItems().Add("@2", "2");
    red.SetSubItems(1, "Sin stock");
    red.SetSubItemForeColor(1, vbRed);
    red.SetBold(true);

    auto& root = TreeView1.Nodes().Add("A", "Consulta...");
    root.SetExpanded(true);
    // A child names its parent by key, so A has to exist before A01, and A01 before A0101.
    TreeView1.Nodes().Add("A", tvwChild, "A01", "01 - Almacén");
    TreeView1.Nodes().Add("A01", tvwChild, "A0101", "0101 - Bebidas");

    MSFlexGrid1.SetCols(3);
    MSFlexGrid1.SetRows(3);
    MSFlexGrid1.SetTextMatrix(0, 1, "Artículo");
    MSFlexGrid1.SetTextMatrix(0, 2, "Precio");
    MSFlexGrid1.SetTextMatrix(1, 1, "Yerba");
    MSFlexGrid1.SetTextMatrix(1, 2, "1.250,00");

    ImageList1.Add(Picture{}, "LOGO");

    for (const char* key : {"VERSION", "SERVER", "MENSAJE"}) sbStatusBar.Panels().Add(key);
    sbStatusBar.Panels().Item("MENSAJE").SetAutoSize(sbrSpring);
    sbStatusBar.Panels().Item("VERSION").SetText("V.1.0.0");

    // With a scale width of 100, x coordinates read as percentages: the box drawn from 0 to 50
    // covers the left half.
    picProgreso.SetScaleWidth(100);
    // The pen combines with the pixels already there, so the text is printed first and the box
    // drawn over it. Red gives red on a white pixel and cyan on a black one, which keeps covered
    // letters readable.
    picProgreso.SetDrawMode(vbNotXorPen);
    picProgreso.Print("Procesando 50%");
    picProgreso.Line(0, 0, 50, picProgreso.ScaleHeight(), vbRed, LineShape::FilledBox);
    ProgressBar1.SetValue(50);
}

void SampleForm::Form_KeyDown(int& keyCode, int shift) {
    // Every key goes to the toolbar first; a key it takes reaches no control.
    Kelvast1.ProcesaTecla(keyCode, shift);
}

// Asks only when the close comes from the window's control menu; in other modes the first test
// fails and no message appears. Answering yes leaves cancel as it came in.
void SampleForm::Form_QueryUnload(bool& cancel, int unloadMode) {
    if (unloadMode == vbFormControlMenu &&
        MsgBox("¿Desea cerrar la ventana?", vbYesNo + vbQuestion, "Confirmación") == vbNo)
        cancel = true;
}

void SampleForm::Kelvast1_BotonPulsado(std::string& clave) {
    Log += "Boton " + clave + ";";
    if (clave == "GRABAR") cmdAceptar_Click();
    else if (clave == "CERRAR") Unload();
}

void SampleForm::TxtFields_KeyPress(int index, int& keyAscii) {
    // The code takes digits only and the description is kept in capitals.
    if (index == 0 && keyAscii >= 32 && (keyAscii < '0' || keyAscii > '9')) keyAscii = 0;
    // Only a to z shift, so 'a' (97) becomes 'A' (65) while an accented letter stays as typed.
    if (index == 1 && keyAscii >= 'a' && keyAscii <= 'z') keyAscii -= 32;
}

// Setting cancel keeps the focus in the code field until it holds text; the description may stay
// empty.
void SampleForm::TxtFields_Validate(int index, bool& cancel) {
    if (index == 0 && TxtFields(0).Text().empty()) {
        MsgBox("Debe informar el código", vbExclamation, "Aviso al operador");
        cancel = true;
    }
}

void SampleForm::optColor_Click(int index) { Log += "Color " + std::to_string(index) + ";"; }

// Also reached from the toolbar's GRABAR key. The flag is set before Hide, since hiding ends a
// modal show and the caller may then read it.
void SampleForm::cmdAceptar_Click() {
    Aceptar = true;
    Hide();
}

// Clears the flag explicitly, so an earlier accept does not survive when the same window is shown
// again.
void SampleForm::cmdCancelar_Click() {
    Aceptar = false;
    Hide();
}

// The remainder keeps the bar within 0 to 100 while Ticks goes on counting: tick 100 shows 100 and
// tick 101 starts again at 0. The first tick replaces the 50 set at load with 1, and later ticks
// likewise overwrite a value set by the scroll bar.
void SampleForm::Timer1_Timer() {
    ++Ticks;
    ProgressBar1.SetValue(Ticks % 101);
}

}  // namespace forms
