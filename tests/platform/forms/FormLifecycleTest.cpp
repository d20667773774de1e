// Loading, showing (modal and modeless), activation and unloading of
// windows, late-bound properties, control arrays and timers.

#include <gtest/gtest.h>

#include "forms/Form.h"
#include "forms/ScriptedHost.h"
#include "sample/SampleForm.h"
#include "testing/ErrorOf.h"

using namespace forms;
using testing_support::ErrorOf;

namespace {

// Drives windows through loading, showing, activation and unloading under a ScriptedHost and
// compares what they did with the exact order expected. The windows record their events in a log
// owned by the fixture and held by reference, so entries from several windows fall into one
// sequence. A modal Show is answered by a handler registered beforehand, unless the window hides
// itself while being activated. SampleForm supplies the richer set of controls used for late-bound
// properties, control arrays, timers and the toolbar.
class Dialog : public Form {
public:
    explicit Dialog(std::vector<std::string>& log, std::string name = "Dialog") : Form(std::move(name)), log_(log) {
        txtNombre.OnGotFocus = [this] { log_.push_back(Name() + ".txtNombre.GotFocus"); };
        // Aceptar is set before Hide because hiding is what lets a modal Show return. The window
        // stays loaded, so the caller can still read Aceptar and the typed text afterwards.
        cmdAceptar.OnClick = [this] {
            Aceptar = true;
            Hide();
        };
    }
    void Form_Load() override { log_.push_back(Name() + ".Load"); }
    void Form_Resize() override { log_.push_back(Name() + ".Resize"); }
    void Form_Activate() override { log_.push_back(Name() + ".Activate"); }
    // The logged mode tells who asked: Close gives 0, Unload called from code gives 1. Setting
    // cancel here stops the sequence before Form_Unload runs.
    void Form_QueryUnload(bool& cancel, int mode) override {
        log_.push_back(Name() + ".QueryUnload " + std::to_string(mode));
        cancel = KeepOpen;
    }
    void Form_Unload(bool& cancel) override {
        log_.push_back(Name() + ".Unload");
        // Second chance to refuse, reached once Form_QueryUnload has let the request through.
        cancel = RefuseUnload;
    }

    bool Aceptar = false;
    bool KeepOpen = false;
    bool RefuseUnload = false;
    // Created ahead of txtNombre, yet a label takes no focus, so the first focus on showing goes
    // to the text box.
    Label& lblNombre = New<Label>("lblNombre");
    TextBox& txtNombre = New<TextBox>("txtNombre");
    CommandButton& cmdAceptar = New<CommandButton>("cmdAceptar");

private:
    // A reference, not a copy: the vector must outlive the window.
    std::vector<std::string>& log_;
};

// Closes itself after a wait, as the timed message box does.
class TimedBox : public Form {
public:
    TimedBox() : Form("FrmMsgBox") {}
    // Runs inside Show and does not return until the wait is over. Each DoEvents moves the fake
    // clock on a little; without that call the loop would not end, since the clock does not run by
    // itself.
    void Form_Activate() override {
        // With no wait the window stays shown, and a modal Show would then need a handler.
        if (Espera <= 0) return;
        // Espera counts seconds and TickCount milliseconds, so 2 waits for a difference of 2000.
        auto start = Host().TickCount();
        while (Host().TickCount() - start < Espera * 1000) Host().DoEvents();
        Hide();
    }
    int Espera = 0;
};

class Lifecycle : public ::testing::Test {
protected:
    // Declared before the scope that installs it, so the host is destroyed after the scope has let
    // go of it. Windows local to a test go before both.
    ScriptedHost host;
    HostScope use{host};
    std::vector<std::string> log;
};

// The second Load adds no entry, and Hide does not unload. The second Show therefore logs just an
// activation: no load, no resize and no new GotFocus, as the text box already had the focus.
TEST_F(Lifecycle, ShowLoadsOnceThenActivatesAndFocusesTheFirstControl) {
    Dialog d(log);
    d.Load();
    d.Load();
    d.Show();
    d.Hide();
    d.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"Dialog.Load", "Dialog.Resize", "Dialog.Activate",
                                             "Dialog.txtNombre.GotFocus", "Dialog.Activate"}));
    EXPECT_EQ(Form::ActiveForm(), &d);
}

TEST_F(Lifecycle, ModalShowReturnsWhenTheHandlerHidesTheWindow) {
    Dialog main(log, "Main");
    main.Show();
    Dialog d(log);
    // Registered as "dialog" for a window named Dialog: names match without regard to case. The
    // handler plays the operator while Show(vbModal) is still running.
    host.OnModal("dialog", [](Form& f) {
        auto& dlg = dynamic_cast<Dialog&>(f);
        dlg.txtNombre.SetText("ana");
        dlg.cmdAceptar.Click();
    });
    // Drops the entries Main made when shown, so its activation at the end can come from the
    // dialog closing alone.
    log.clear();
    d.Show(vbModal);
    EXPECT_TRUE(d.Aceptar);
    EXPECT_EQ(d.txtNombre.Text(), "ana");
    EXPECT_FALSE(d.Visible());
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(host.ModalShows(), (std::vector<std::string>{"Dialog"}));
    // The window beneath gets the focus back.
    EXPECT_EQ(log.back(), "Main.Activate");
    EXPECT_EQ(Form::ActiveForm(), &main);
}

TEST_F(Lifecycle, AModalWindowLeftOpenIsAScriptError) {
    Dialog d(log);
    EXPECT_THROW(d.Show(vbModal), std::logic_error);  // no handler
    // The window must be hidden before it can be shown modally again; showing a visible one raises
    // 400, as the last check proves.
    d.Hide();
    host.OnModalOnce("Dialog", [](Form&) {});
    EXPECT_THROW(d.Show(vbModal), std::logic_error);  // handler left it shown
    d.Show();
    EXPECT_EQ(ErrorOf([&] { d.Show(vbModal); }), 400);
}

TEST_F(Lifecycle, AWindowThatHidesItselfOnActivationNeedsNoHandler) {
    TimedBox box;
    box.Espera = 2;
    auto start = host.TickCount();
    box.Show(vbModal);
    EXPECT_FALSE(box.Visible());
    EXPECT_GE(host.TickCount() - start, 2000);
    // Leaves room for the last DoEvents step to overshoot the wait, but by less than 100 ms.
    EXPECT_LT(host.TickCount() - start, 2100);
    EXPECT_GT(host.DoEventsCount(), 0);
}

// Close logs one entry because QueryUnload refuses it. The first Unload logs two, as Form_Unload
// is the one to refuse, and the last logs two more and succeeds: five in all. After each refusal
// the window is still loaded.
TEST_F(Lifecycle, QueryUnloadAndUnloadMayCancel) {
    Dialog d(log);
    d.Show();
    d.KeepOpen = true;
    log.clear();
    EXPECT_FALSE(d.Close());
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_TRUE(d.Visible());
    d.KeepOpen = false;
    d.RefuseUnload = true;
    EXPECT_FALSE(d.Unload());
    EXPECT_TRUE(d.IsLoaded());
    d.RefuseUnload = false;
    EXPECT_TRUE(d.Unload());
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(log, (std::vector<std::string>{"Dialog.QueryUnload 0", "Dialog.QueryUnload 1", "Dialog.Unload",
                                             "Dialog.QueryUnload 1", "Dialog.Unload"}));
    // A new load runs Form_Load again.
    d.Load();
    EXPECT_EQ(log.back(), "Dialog.Load");
}

// Unloading inside the handler ends the modal show just as hiding does, but leaves the window
// unloaded.
TEST_F(Lifecycle, UnloadEndsAModalShow) {
    Dialog d(log);
    host.OnModal("Dialog", [](Form& f) { f.Unload(); });
    d.Show(vbModal);
    EXPECT_FALSE(d.IsLoaded());
}

TEST_F(Lifecycle, CentredOnTheScreenWhenAsked) {
    host.SetScreenSize(15000, 12000);
    Dialog d(log);
    // The position given here is overridden on showing, while the size counts: (15000 - 5000) / 2
    // = 5000 from the left and (12000 - 3000) / 2 = 4500 from the top.
    d.Move(100, 100, 5000, 3000);
    d.SetStartUpPosition(vbStartUpScreen);
    d.Show();
    EXPECT_EQ(d.Left(), 5000);
    EXPECT_EQ(d.Top(), 4500);
}

TEST_F(Lifecycle, ControlsAreListedWithNameIndexAndTypeName) {
    SampleForm f;
    std::vector<std::string> seen;
    for (Control* c : f.Controls())
        if (c->Name() == "TxtFields" || c->Name() == "optColor" || c->Name() == "Kelvast1" ||
            c->Name() == "MSFlexGrid1")
            seen.push_back(c->Name() + "(" + std::to_string(c->Index()) + ") " + c->TypeName());
    // Index -1 marks a control outside an array; array elements carry their own index.
    EXPECT_EQ(seen, (std::vector<std::string>{"Kelvast1(-1) Kelvast", "TxtFields(0) TextBox", "TxtFields(1) TextBox",
                                              "optColor(0) OptionButton", "optColor(1) OptionButton",
                                              "optColor(2) OptionButton", "MSFlexGrid1(-1) MSFlexGrid"}));
    EXPECT_EQ(f.FindControl("txtfields", 1), &f.TxtFields(1));
    EXPECT_EQ(f.FindControl("nada"), nullptr);
}

TEST_F(Lifecycle, PropertiesByName) {
    SampleForm f;
    f.Load();
    EXPECT_EQ(f.TxtFields(1).Property("DataField").toString(), "Descripcion");
    // Property names, like control names, are found whatever their case.
    f.TxtFields(1).SetProperty("text", "yerba");
    EXPECT_EQ(f.TxtFields(1).Text(), "yerba");
    EXPECT_EQ(f.chkActivo.Property("Value").toLong(), 0);
    f.chkActivo.SetProperty("Value", 1);
    EXPECT_EQ(f.chkActivo.Value(), vbChecked);
    EXPECT_EQ(f.cboTipo.Property("ListIndex").toLong(), 0);
    EXPECT_TRUE(f.optColor(0).Property("Value").toBool());
    EXPECT_EQ(f.Kelvast1.Property("HabilitaBoton1").toBool(), false);
    f.TxtFields(0).SetProperty("FontName", "Segoe UI");
    EXPECT_EQ(f.TxtFields(0).Font().Name, "Segoe UI");
    EXPECT_EQ(f.TxtFields(0).Property("BorderStyle").toLong(), 1);

    // 438 means the control has no such property. Index exists but has a value in array elements
    // alone, hence its own number, 343.
    const struct {
        Control* control;
        const char* property;
        long number;
    } rows[] = {
        {&f.optColor(0), "DataField", 438},  // option buttons are not bound
        {&f.cmdAceptar, "Text", 438},
        {&f.Timer1, "Left", 438},
        {&f.chkActivo, "Index", 343},        // not in an array
        {&f.lstItems, "Nothing", 438},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.control->Name() + "." + r.property);
        EXPECT_EQ(ErrorOf([&] { r.control->Property(r.property); }), r.number);
    }
    // ListCount can be read but not set, which gives 383 rather than 438.
    EXPECT_EQ(ErrorOf([&] { f.lstItems.SetProperty("ListCount", 3); }), 383);
    EXPECT_EQ(ErrorOf([&] { f.cmdAceptar.SetProperty("Text", "x"); }), 438);
    EXPECT_EQ(f.TxtFields(1).Property("Index").toLong(), 1);

    EXPECT_EQ(f.Property("Caption").toString(), "Ventana de ejemplo");
    f.SetProperty("Width", 3500);
    EXPECT_EQ(f.Width(), 3500);
    EXPECT_EQ(ErrorOf([&] { f.Property("Nothing"); }), 438);
}

TEST_F(Lifecycle, ControlArraysLoadAndUnloadElementsAtRunTime) {
    SampleForm f;
    f.TxtFields(0).SetToolTipText("F5");
    // The new element takes its tooltip and container from the existing ones but starts hidden, so
    // code must show it. Indexes may have gaps: 0, 1 and 5 give a Count of 3 and a UBound of 5,
    // and asking for 3 raises 340.
    auto& added = f.TxtFields.Load(5);
    EXPECT_FALSE(added.Visible());
    EXPECT_EQ(added.ToolTipText(), "F5");
    EXPECT_EQ(added.Container(), &f.SSTab1);
    EXPECT_EQ(f.TxtFields.Count(), 3);
    EXPECT_EQ(f.TxtFields.UBound(), 5);
    EXPECT_EQ(ErrorOf([&] { f.TxtFields.Load(5); }), 360);
    EXPECT_EQ(ErrorOf([&] { f.TxtFields(3); }), 340);
    // An element placed at design time cannot be unloaded; one added by Load can.
    EXPECT_EQ(ErrorOf([&] { f.TxtFields.Unload(0); }), 362);
    f.TxtFields.Unload(5);
    EXPECT_EQ(f.TxtFields.Count(), 2);
    EXPECT_EQ(f.FindControl("TxtFields", 5), nullptr);
}

TEST_F(Lifecycle, TimersRunOnTheFakeClockWhileTheWindowIsLoaded) {
    SampleForm f;
    host.Advance(1000);
    EXPECT_EQ(f.Ticks, 0);  // not loaded yet
    f.Load();
    host.Advance(1000);
    // Ten ticks in 1000 ms: the timer's interval is 100 ms.
    EXPECT_EQ(f.Ticks, 10);
    host.Sleep(1000);  // a blocked program fires nothing ...
    EXPECT_EQ(f.Ticks, 10);
    host.DoEvents();   // ... and the waiting timer fires once
    // The ten intervals that passed during Sleep are not made up one by one; they collapse into a
    // single tick.
    EXPECT_EQ(f.Ticks, 11);
    f.Timer1.SetEnabled(false);
    host.Advance(500);
    EXPECT_EQ(f.Ticks, 11);
    f.Timer1.SetEnabled(true);
    host.Advance(250);
    // Two whole intervals fit into 250 ms, so 11 becomes 13.
    EXPECT_EQ(f.Ticks, 13);
    f.Unload();
    host.Advance(1000);
    EXPECT_EQ(f.Ticks, 13);
}

TEST_F(Lifecycle, SampleWindowAnswersThroughItsButtonsAndToolbar) {
    SampleForm f;
    host.OnModalOnce("SampleForm", [](Form& w) {
        auto& s = dynamic_cast<SampleForm&>(w);
        s.TxtFields(0).SetFocus();
        // The window refuses the letter, which leaves "123" in the field.
        w.TypeText("12a3");
        s.PressKey(vbKeyF10);  // the toolbar's GRABAR accepts
    });
    f.Show(vbModal);
    EXPECT_TRUE(f.Aceptar);
    EXPECT_EQ(f.TxtFields(0).Text(), "123");
    EXPECT_NE(f.Log.find("Boton GRABAR;"), std::string::npos);

    // The close box asks; "No" keeps the window.
    f.Show();
    // The answer has to be queued before Close, because the question is asked and answered within
    // that call.
    host.AnswerNext(vbNo);
    EXPECT_FALSE(f.Close());
    host.AnswerNext(vbYes);
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(host.Messages()[0].prompt, "¿Desea cerrar la ventana?");
}

}  // namespace
