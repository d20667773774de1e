// The order and effect of events the windows rely on: key preview, focus
// with validation, Change and Click raised by code, option groups, the
// default and cancel buttons and the toolbar's keys.

#include <gtest/gtest.h>

#include "forms/Form.h"
#include "forms/ScriptedHost.h"

using namespace forms;

namespace {

// A window that writes every event it sees into Log.
class Probe : public Form {
public:
    Probe() : Form("Probe") {
        for (auto* t : {&txtA, &txtB}) {
            const std::string n = t->Name();
            t->OnGotFocus = [this, n] { Log.push_back(n + ".GotFocus"); };
            t->OnLostFocus = [this, n] { Log.push_back(n + ".LostFocus"); };
            t->OnChange = [this, n] { Log.push_back(n + ".Change"); };
            t->OnKeyDown = [this, n](int& k, int) { Log.push_back(n + ".KeyDown " + std::to_string(k)); };
            t->OnKeyPress = [this, n](int& k) { Log.push_back(n + ".KeyPress " + std::to_string(k)); };
        }
        txtA.OnValidate = [this](bool& cancel) {
            Log.push_back("txtA.Validate");
            cancel = txtA.Text().empty();
        };
        cmdOk.SetDefault(true);
        cmdOk.OnClick = [this] { Log.push_back("cmdOk.Click"); };
        cmdCancel.SetCancel(true);
        cmdCancel.OnClick = [this] { Log.push_back("cmdCancel.Click"); };
        chk.OnClick = [this] { Log.push_back("chk.Click"); };
        fra.Move(0, 2000, 3000, 1000);
        for (int i = 0; i < 3; ++i) {
            auto& o = opt.Add(i);
            if (i == 2) o.SetContainer(fra);  // another group
            o.OnClick = [this, i] { Log.push_back("opt(" + std::to_string(i) + ").Click"); };
        }
        Kelvast1.OnBotonPulsado = [this](std::string& clave) { Log.push_back("Boton " + clave); };
    }

    void Form_KeyDown(int& keyCode, int shift) override {
        Log.push_back("Form.KeyDown " + std::to_string(keyCode));
        Kelvast1.ProcesaTecla(keyCode, shift);
    }
    void Form_KeyPress(int& keyAscii) override {
        Log.push_back("Form.KeyPress " + std::to_string(keyAscii));
        if (PreviewAction == 1 && keyAscii >= 'a' && keyAscii <= 'z') keyAscii -= 32;  // to capitals
        if (PreviewAction == 2 && keyAscii == 'x') keyAscii = 0;                      // refuse x
    }

    int PreviewAction = 0;
    std::vector<std::string> Log;

    Toolbar& Kelvast1 = New<Toolbar>("Kelvast1");
    TextBox& txtA = New<TextBox>("txtA");
    TextBox& txtB = New<TextBox>("txtB");
    CheckBox& chk = New<CheckBox>("chk");
    Frame& fra = New<Frame>("fra");
    ControlArray<OptionButton>& opt = NewArray<OptionButton>("opt");
    CommandButton& cmdOk = New<CommandButton>("cmdOk");
    CommandButton& cmdCancel = New<CommandButton>("cmdCancel");
};

class EventOrder : public ::testing::Test {
protected:
    ScriptedHost host;
    HostScope use{host};
    Probe form;

    void SetUp() override {
        form.Show();
        form.txtA.SetText("ok");  // valid, so the focus may leave it
        form.Log.clear();
    }
};

TEST_F(EventOrder, KeyPreviewSeesKeysFirstAndMayChangeOrSwallowThem) {
    const struct {
        bool preview;
        int action;
        const char* typed;
        const char* text;
        std::vector<std::string> log;
    } rows[] = {
        {false, 1, "a", "a", {"txtA.KeyPress 97", "txtA.Change"}},
        {true, 0, "a", "a", {"Form.KeyPress 97", "txtA.KeyPress 97", "txtA.Change"}},
        {true, 1, "a", "A", {"Form.KeyPress 97", "txtA.KeyPress 65", "txtA.Change"}},
        {true, 2, "x", "", {"Form.KeyPress 120"}},
        {true, 2, "ñ", "ñ", {"Form.KeyPress 241", "txtA.KeyPress 241", "txtA.Change"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        form.txtA.SetFocus();
        form.txtA.SetText("");
        form.SetKeyPreview(r.preview);
        form.PreviewAction = r.action;
        form.Log.clear();
        form.TypeText(r.typed);
        EXPECT_EQ(form.txtA.Text(), r.text);
        EXPECT_EQ(form.Log, r.log);
    }
}

TEST_F(EventOrder, AWholeKeystrokeRaisesKeyDownThenKeyPress) {
    form.SetKeyPreview(true);
    form.txtA.SetFocus();
    form.txtA.SetText("");
    form.Log.clear();
    form.PressKey(vbKeyA, vbShiftMask);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"Form.KeyDown 65", "txtA.KeyDown 65", "Form.KeyPress 65",
                                                  "txtA.KeyPress 65", "txtA.Change"}));
    EXPECT_EQ(form.txtA.Text(), "A");
}

TEST_F(EventOrder, ToolbarTakesItsKeysBeforeTheFocusedControl) {
    form.SetKeyPreview(true);
    form.txtA.SetFocus();
    form.Log.clear();
    form.PressKey(vbKeyF10);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"Form.KeyDown 121", "Boton GRABAR"}));

    // A switched-off button leaves its key to the control.
    form.Kelvast1.SetHabilitaBoton3(false);
    form.Log.clear();
    form.PressKey(vbKeyF5);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"Form.KeyDown 116", "txtA.KeyDown 116"}));
    form.Kelvast1.SetHabilitaBoton3(true);
    form.Log.clear();
    form.PressKey(vbKeyF5);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"Form.KeyDown 116", "Boton CONSULTAR"}));

    form.Log.clear();
    form.Kelvast1.PulsarBoton("cerrar");
    form.Kelvast1.SetHabilitaBoton1(false);
    form.Kelvast1.PulsarBoton("NUEVO");
    EXPECT_EQ(form.Log, (std::vector<std::string>{"Boton CERRAR"}));
}

TEST_F(EventOrder, ValidateCanKeepTheFocus) {
    form.txtA.SetFocus();
    form.txtA.SetText("");
    form.Log.clear();

    form.txtB.Click();  // txtA is empty: its validation keeps the focus
    EXPECT_TRUE(form.txtA.HasFocus());
    EXPECT_EQ(form.Log, (std::vector<std::string>{"txtA.Validate"}));

    form.cmdOk.Click();  // nor does a button get the focus or the click
    EXPECT_TRUE(form.txtA.HasFocus());

    form.txtA.SetText("1");
    form.Log.clear();
    form.txtB.SetFocus();
    EXPECT_EQ(form.Log, (std::vector<std::string>{"txtA.Validate", "txtA.LostFocus", "txtB.GotFocus"}));

    form.Log.clear();
    form.txtB.SetFocus();  // already there: nothing
    EXPECT_TRUE(form.Log.empty());
}

TEST_F(EventOrder, FocusOnAHiddenOrDisabledControlIsRefused) {
    form.txtB.SetEnabled(false);
    try {
        form.txtB.SetFocus();
        FAIL();
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    form.fra.SetVisible(false);
    EXPECT_THROW(form.opt(2).SetFocus(), vb::RuntimeError);
    try {
        form.fra.SetFocus();  // a frame takes no focus
        FAIL();
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 438);
    }
}

TEST_F(EventOrder, ChangeIsRaisedOnlyWhenTheTextDiffers) {
    const struct {
        const char* before;
        const char* set;
        bool change;
    } rows[] = {{"", "a", true}, {"a", "a", false}, {"a", "A", true}, {"a", "", true}, {"", "", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.before) + " -> " + r.set);
        form.txtB.SetText(r.before);
        form.Log.clear();
        form.txtB.SetText(r.set);
        EXPECT_EQ(form.Log.size(), r.change ? 1u : 0u);
    }
}

TEST_F(EventOrder, CodeRaisesClickWhenACheckOrOptionChanges) {
    form.chk.SetValue(vbChecked);
    form.chk.SetValue(vbChecked);
    form.chk.SetValue(vbGrayed);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"chk.Click", "chk.Click"}));
    EXPECT_THROW(form.chk.SetValue(3), vb::RuntimeError);

    form.chk.SetFocus();
    form.Log.clear();
    form.chk.Click();  // the operator's click: grayed becomes checked
    EXPECT_EQ(form.chk.Value(), vbChecked);
    form.chk.Click();
    EXPECT_EQ(form.chk.Value(), vbUnchecked);
    EXPECT_EQ(form.Log.size(), 2u);
}

TEST_F(EventOrder, OptionsOfOneContainerExcludeEachOther) {
    form.opt(0).SetValue(true);
    form.opt(2).SetValue(true);  // its own group: opt(0) stays
    EXPECT_TRUE(form.opt(0).Value());
    form.opt(1).SetValue(true);
    EXPECT_FALSE(form.opt(0).Value());
    EXPECT_TRUE(form.opt(1).Value());
    EXPECT_TRUE(form.opt(2).Value());
    form.opt(1).SetValue(true);  // no change, no Click
    form.opt(0).Click();
    EXPECT_EQ(form.Log,
              (std::vector<std::string>{"opt(0).Click", "opt(2).Click", "opt(1).Click", "txtA.Validate",
                                        "txtA.LostFocus", "opt(0).Click"}));
    EXPECT_FALSE(form.opt(1).Value());
}

TEST_F(EventOrder, EnterAndEscapePressTheDefaultAndCancelButtons) {
    form.SetKeyPreview(true);
    form.txtA.SetFocus();
    form.Log.clear();
    form.PressKey(vbKeyReturn);
    form.PressKey(vbKeyEscape);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"cmdOk.Click", "cmdCancel.Click"}));
    EXPECT_TRUE(form.txtA.HasFocus());  // the buttons do not take the focus

    form.cmdOk.SetDefault(false);  // without a default button Enter is an ordinary key
    form.Log.clear();
    form.PressKey(vbKeyReturn);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"Form.KeyDown 13", "txtA.KeyDown 13", "Form.KeyPress 13",
                                                  "txtA.KeyPress 13"}));
}

TEST_F(EventOrder, AccessKeysClickTheirControlOrMoveTheFocusWhereShared) {
    form.cmdOk.SetCaption("&Consultar");
    form.cmdCancel.SetCaption("&Cancelar");
    form.chk.SetCaption("&Activo");
    constexpr int kC = vbKeyA + 2, kN = vbKeyA + 13;
    form.SetKeyPreview(true);
    form.txtB.SetFocus();
    form.Log.clear();
    // Shared: each press moves the focus on to the next button with the key,
    // in tab order, and clicks none; no key event is raised.
    form.PressKey(kC, vbAltMask);
    EXPECT_TRUE(form.cmdOk.HasFocus());
    form.PressKey(kC, vbAltMask | vbShiftMask);
    EXPECT_TRUE(form.cmdCancel.HasFocus());
    form.PressKey(kC, vbAltMask);
    EXPECT_TRUE(form.cmdOk.HasFocus());
    EXPECT_EQ(form.Log, (std::vector<std::string>{"txtB.LostFocus"}));
    EXPECT_EQ(form.txtB.Text(), "");
    // The keys then go to the button that has the focus, Tab from there.
    form.PressKey(vbKeyTab);
    EXPECT_TRUE(form.cmdCancel.HasFocus());
    form.Log.clear();
    form.PressKey(vbKeySpace);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"Form.KeyDown 32", "Form.KeyPress 32", "cmdCancel.Click"}));

    // Alone with its key, a control acts as clicked; a hidden one does not count.
    form.Log.clear();
    form.PressKey(vbKeyA, vbAltMask);
    EXPECT_TRUE(form.chk.HasFocus());
    EXPECT_EQ(form.chk.Value(), vbChecked);
    form.cmdCancel.SetVisible(false);
    form.PressKey(kC, vbAltMask);
    EXPECT_EQ(form.Log, (std::vector<std::string>{"chk.Click", "cmdOk.Click"}));
    EXPECT_TRUE(form.cmdOk.HasFocus());

    // "&&" marks no key, and a key nothing marks is an ordinary key.
    form.cmdOk.SetCaption("Sí && no");
    form.Log.clear();
    form.PressKey(kN, vbAltMask);
    EXPECT_EQ(form.Log.front(), "Form.KeyDown 78");
}

TEST_F(EventOrder, AFocusFromTheKeyboardSelectsTheWholeTextAClickDoesNot) {
    // Typed over, the old text goes: "10" then 5 is 5, not 105.
    form.txtA.SetText("10");
    form.txtB.SetText("ADMIN");
    form.txtA.SetFocus();
    form.PressKey(vbKeyTab);
    EXPECT_TRUE(form.txtB.HasFocus());
    EXPECT_EQ(form.txtB.SelLength(), 5);
    form.TypeText("ANA");
    EXPECT_EQ(form.txtB.Text(), "ANA");
    form.PressKey(vbKeyTab, vbShiftMask);
    EXPECT_TRUE(form.txtA.HasFocus());
    form.TypeText("5");
    EXPECT_EQ(form.txtA.Text(), "5");
    // A click leaves the caret where it is: the text stays.
    form.txtB.Click();
    EXPECT_EQ(form.txtB.SelLength(), 0);
    form.TypeText("X");
    EXPECT_EQ(form.txtB.Text(), "ANAX");
    // The selection is there when GotFocus runs, so a handler may place the caret itself.
    form.txtA.OnGotFocus = [&] { form.txtA.SetSelStart(1); };
    form.PressKey(vbKeyTab, vbShiftMask);
    EXPECT_EQ(form.txtA.SelStart(), 1);
    EXPECT_EQ(form.txtA.SelLength(), 0);
}

TEST(FirstFocus, AShownWindowSelectsTheTextOfItsFirstBox) {
    ScriptedHost host;
    HostScope use(host);
    Probe login;
    login.txtA.SetText("ADMIN");  // prefilled by the caller
    login.Show();
    ASSERT_TRUE(login.txtA.HasFocus());
    login.TypeText("ANA");
    EXPECT_EQ(login.txtA.Text(), "ANA");
}

TEST_F(EventOrder, TabFollowsTabIndex) {
    form.txtA.SetText("x");
    form.txtB.SetTabIndex(0);
    form.txtA.SetTabIndex(5);
    form.txtB.SetFocus();
    form.PressKey(vbKeyTab);
    EXPECT_TRUE(form.chk.HasFocus());  // created after txtB, before txtA's new place
    form.PressKey(vbKeyTab, vbShiftMask);
    EXPECT_TRUE(form.txtB.HasFocus());
}

}  // namespace
