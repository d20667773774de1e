// Both ways between the forms and the widgets: code changes show in the
// widgets, the operator's keys and clicks reach the forms through their own
// entry points (key preview, KeyAscii changes, validation, default buttons).

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "sample/SampleForm.h"
#include "QtTestSupport.h"

namespace {

using qttest::HostTest;

// Fixture for tests that drive the sample form through real Qt widgets. Being a member of the
// derived class, the form is built after everything in HostTest and destroyed before it.
class BindingTest : public HostTest {
protected:
    // Show comes first so that the widgets exist. Flush then pushes pending redraws into them, and
    // the event round lets Qt deliver its show and layout events before a test sends input.
    void SetUp() override {
        f.Show();
        host.Flush();
        QApplication::processEvents();
    }
    QLineEdit* Edit(int i) { return As<QLineEdit>(f.TxtFields(i)); }
    // Qt hands over the keyboard focus through events, so they are run here. Keys sent right after
    // this call then find the field already focused on both sides.
    void Focus(forms::Control& c) {
        c.SetFocus();
        QApplication::processEvents();
    }

    forms::SampleForm f;
};

TEST_F(BindingTest, CodeChangesShowInTheWidgets) {
    f.TxtFields(1).SetText("abc");
    EXPECT_EQ(Edit(1)->text(), "abc");
    // Positions count from zero: start 1 and length 1 in "abc" select the "b".
    f.TxtFields(1).SetSelStart(1);
    f.TxtFields(1).SetSelLength(1);
    EXPECT_EQ(Edit(1)->selectedText(), "b");
    f.TxtFields(1).SetLocked(true);
    EXPECT_TRUE(Edit(1)->isReadOnly());
    f.TxtFields(1).SetPasswordChar("*");
    EXPECT_EQ(Edit(1)->echoMode(), QLineEdit::Password);
    // The echo mode only says that the text is masked. The mask character comes from the style, so
    // it is asked of the style with this widget as context.
    EXPECT_EQ(Edit(1)->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, Edit(1)), '*');

    // The third state of the check box maps to Qt's partial check, not to checked.
    f.chkActivo.SetValue(forms::vbGrayed);
    EXPECT_EQ(As<QCheckBox>(f.chkActivo)->checkState(), Qt::PartiallyChecked);
    // Option buttons exclude each other. Setting index 2 must leave index 0 unchecked in the
    // widget too.
    f.optColor(2).SetValue(true);
    EXPECT_TRUE(As<QRadioButton>(f.optColor(2))->isChecked());
    EXPECT_FALSE(As<QRadioButton>(f.optColor(0))->isChecked());
    f.lblCampo(0).SetCaption("&Nombre");
    EXPECT_EQ(As<QLabel>(f.lblCampo(0))->text(), "Nombre");  // the access-key mark is not shown
    f.cmdAceptar.SetEnabled(false);
    EXPECT_FALSE(W(f.cmdAceptar)->isEnabled());
    f.TxtFields(0).SetVisible(false);
    EXPECT_FALSE(W(f.TxtFields(0))->isVisible());
    f.TxtFields(1).Move(150, 200, 1500, 300);  // pixels are rounded
    // At 15 twips to the pixel, 150 gives 10, 200 gives 13.33 and so 13, 1500 gives 100 and 300
    // gives 20.
    EXPECT_EQ(W(f.TxtFields(1))->geometry(), QRect(10, 13, 100, 20));
    f.TxtFields(1).SetBackColor(forms::vbYellow);
    // A text field paints its background from the Base role, so the control's back colour has to
    // land there and not in Window.
    EXPECT_EQ(W(f.TxtFields(1))->palette().color(QPalette::Base), QColor(255, 255, 0));

    // Lists redraw once events run, or on Flush.
    f.cboTipo.SetListIndex(2);
    f.ListView1.ListItems().Add("@3", "3").SetSubItems(1, "Tercero");
    host.Flush();
    EXPECT_EQ(As<QComboBox>(f.cboTipo)->currentIndex(), 2);
    EXPECT_EQ(As<QTreeWidget>(f.ListView1)->topLevelItemCount(), 3);
    // Timer ticks also move the progress bar, so the timer is stopped before the value is set by
    // hand.
    f.Timer1.SetEnabled(false);
    f.ProgressBar1.SetValue(25);
    // The widget counts in tenths of the control's unit, so 25 becomes 250.
    EXPECT_EQ(As<QProgressBar>(f.ProgressBar1)->value(), 250);
}

// KeyPress may rewrite or drop a character before it is inserted, so the widget must show what the
// control accepted and not what was typed. The four keys of "ab c" give four changes, the space
// included, and leave the caret at 4.
TEST_F(BindingTest, TypingRaisesKeyPressAndChangeThroughTheControl) {
    int changes = 0;
    f.TxtFields(1).OnChange = [&] { ++changes; };
    Focus(f.TxtFields(1));
    QTest::keyClicks(Edit(1), "ab c");
    EXPECT_EQ(f.TxtFields(1).Text(), "AB C");  // KeyPress turned the letters to capitals
    EXPECT_EQ(Edit(1)->text(), "AB C");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(f.TxtFields(1).SelStart(), 4);

    Focus(f.TxtFields(0));
    QTest::keyClicks(Edit(0), "12a3");
    EXPECT_EQ(f.TxtFields(0).Text(), "123");  // KeyPress swallowed the letter
}

// The control holds its own text, caret and selection beside the widget's. Each key here is
// checked on the control's side, so an edit that reached only the widget would fail.
TEST_F(BindingTest, EditingKeysAndTheCaretStayInStep) {
    Focus(f.TxtFields(0));
    QTest::keyClicks(Edit(0), "12345");
    QTest::keyClick(Edit(0), Qt::Key_Home);
    EXPECT_EQ(f.TxtFields(0).SelStart(), 0);
    QTest::keyClick(Edit(0), Qt::Key_Delete);
    EXPECT_EQ(f.TxtFields(0).Text(), "2345");
    QTest::keyClick(Edit(0), Qt::Key_End);
    QTest::keyClick(Edit(0), Qt::Key_Backspace);
    EXPECT_EQ(f.TxtFields(0).Text(), "234");
    QTest::keyClick(Edit(0), Qt::Key_Home);
    QTest::keyClick(Edit(0), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Edit(0), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(f.TxtFields(0).SelStart(), 0);
    EXPECT_EQ(f.TxtFields(0).SelLength(), 2);
    QTest::keyClicks(Edit(0), "9");
    // The two Shift+Right presses selected "23" of "234". Typing 9 replaces them and leaves "94"
    // with the caret after the 9.
    EXPECT_EQ(f.TxtFields(0).Text(), "94");

    // MaxLength refuses what would exceed it, typed or pasted.
    QTest::keyClicks(Edit(0), QString(30, QLatin1Char('7')));
    // The field holds 25 characters: after "94" only 23 of the 30 sevens get in.
    EXPECT_EQ(f.TxtFields(0).Text().size(), 25u);
    f.TxtFields(0).SetText("12");
    f.TxtFields(0).SetSelStart(2);
    QGuiApplication::clipboard()->setText("5678");
    QTest::keyClick(Edit(0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.TxtFields(0).Text(), "125678");
    f.TxtFields(0).SetText(std::string(23, '1'));
    // The caret is put at the end because setting the text by code does not stand for typing
    // there. With 23 characters in place a paste of "5678" has room for two, so it is cut to "56"
    // and not refused whole.
    f.TxtFields(0).SetSelStart(23);
    QTest::keyClick(Edit(0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.TxtFields(0).Text(), std::string(23, '1') + "56");
}

// The focus is in a text field, yet F10 has to act as a press of the toolbar's GRABAR button. That
// press accepts and hides the form, so both the control side and the Qt window are checked.
TEST_F(BindingTest, KeyPreviewSendsFunctionKeysToTheToolbarFirst) {
    Focus(f.TxtFields(1));
    QTest::keyClick(Edit(1), Qt::Key_F10);
    EXPECT_NE(f.Log.find("Boton GRABAR"), std::string::npos);
    EXPECT_TRUE(f.Aceptar);
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(Win(f)->isVisible());
}

TEST_F(BindingTest, EnterPressesTheDefaultButtonAndEscapeTheCancelOne) {
    Focus(f.TxtFields(1));
    QTest::keyClick(Edit(1), Qt::Key_Return);
    EXPECT_TRUE(f.Aceptar);
    f.Show();
    Focus(f.TxtFields(1));
    QTest::keyClick(Edit(1), Qt::Key_Escape);
    EXPECT_FALSE(f.Aceptar);
    EXPECT_FALSE(f.Visible());
}

TEST_F(BindingTest, TabMovesTheFocusInTabOrder) {
    Focus(f.TxtFields(0));
    // An empty first field refuses to lose the focus, so it gets a digit before Tab is pressed.
    QTest::keyClicks(Edit(0), "1");
    QTest::keyClick(Edit(0), Qt::Key_Tab);
    EXPECT_EQ(f.ActiveControl(), &f.TxtFields(1));
    EXPECT_EQ(QApplication::focusWidget(), W(f.TxtFields(1)));
}

TEST_F(BindingTest, ValidationKeepsTheFocusAgainstAClick) {
    Focus(f.TxtFields(0));  // empty: its validation refuses to let go
    // The answer is arranged before the click because the validation message comes up while the
    // click is being handled.
    qttest::OnNextDialog([](QDialog& d) { qttest::ClickAnswer(d, forms::vbOK); });
    QTest::mouseClick(Edit(1), Qt::LeftButton);
    EXPECT_EQ(f.ActiveControl(), &f.TxtFields(0));
}

TEST_F(BindingTest, ClicksReachTheControls) {
    QTest::mouseClick(W(f.chkActivo), Qt::LeftButton);
    EXPECT_EQ(f.chkActivo.Value(), forms::vbChecked);
    EXPECT_EQ(As<QCheckBox>(f.chkActivo)->checkState(), Qt::Checked);

    QTest::mouseClick(W(f.optColor(1)), Qt::LeftButton);
    EXPECT_TRUE(f.optColor(1).Value());
    EXPECT_FALSE(f.optColor(0).Value());
    EXPECT_FALSE(As<QRadioButton>(f.optColor(0))->isChecked());
    EXPECT_NE(f.Log.find("Color 1;"), std::string::npos);

    int labelClicks = 0;
    f.lblCampo(0).OnClick = [&] { ++labelClicks; };
    QTest::mouseClick(W(f.lblCampo(0)), Qt::LeftButton);
    EXPECT_EQ(labelClicks, 1);

    // Qt emits activated only for a choice by the user, not for setCurrentIndex. Emitting it
    // directly stands for the pick without opening the drop-down list.
    emit As<QComboBox>(f.cboTipo)->activated(2);  // the operator picks "Oferta"
    EXPECT_EQ(f.cboTipo.ListIndex(), 2);
    EXPECT_EQ(f.cboTipo.Text(), "Oferta");

    // The toolbar is one control to the form but a set of tool buttons in Qt, each found by its
    // object name.
    QTest::mouseClick(W(f.Kelvast1)->findChild<QToolButton*>("CONSULTAR"), Qt::LeftButton);
    EXPECT_NE(f.Log.find("Boton CONSULTAR;"), std::string::npos);

    // Cancel comes last because it hides the form that the earlier clicks need.
    QTest::mouseClick(W(f.cmdCancelar), Qt::LeftButton);
    EXPECT_FALSE(f.Visible());
}

TEST_F(BindingTest, ListAndTreeClicksSelectRowsAndNodes) {
    f.SSTab1.SetTab(1);
    // The rows must be in the widget and laid out before visualItemRect can give their place.
    host.Flush();
    int itemClicks = 0;
    f.ListView1.OnItemClick = [&](forms::ListItem&) { ++itemClicks; };
    auto* lv = As<QTreeWidget>(f.ListView1);
    // Item views take the mouse on their viewport, and visualItemRect answers in the viewport's
    // coordinates. Top-level item 1 counts from zero, so it is the row with key "@2".
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(1)).center());
    ASSERT_NE(f.ListView1.SelectedItem(), nullptr);
    EXPECT_EQ(f.ListView1.SelectedItem()->Key(), "@2");
    EXPECT_EQ(itemClicks, 1);
    EXPECT_EQ(f.ActiveControl(), &f.ListView1);

    int doubleClicks = 0;
    f.ListView1.OnDblClick = [&] { ++doubleClicks; };
    const QPoint first = lv->visualItemRect(lv->topLevelItem(0)).center();
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(f.ListView1.SelectedItem()->Key(), "@1");

    // Down goes to the control, which moves its selection.
    f.ListView1.SetSelectedItem(&f.ListView1.ListItems().Item(1));
    // The control's list counts from one, so Item(1) is the row "@1" and Down leads to "@2".
    QTest::keyClick(lv, Qt::Key_Down);
    EXPECT_EQ(f.ListView1.SelectedItem()->Key(), "@2");

    std::string clicked;
    f.TreeView1.OnNodeClick = [&](forms::Node& n) { clicked = n.Key(); };
    auto* tv = As<QTreeWidget>(f.TreeView1);
    QTreeWidgetItem* child = tv->topLevelItem(0)->child(0);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(child).center());
    EXPECT_EQ(clicked, "A01");
    ASSERT_NE(f.TreeView1.SelectedItem(), nullptr);
    EXPECT_EQ(f.TreeView1.SelectedItem()->Key(), "A01");
}

TEST_F(BindingTest, ListsFrameOnlyTheirCurrentRowAndEveryFocusMakesTheFirstRowCurrent) {
    f.SSTab1.SetTab(1);
    // Style 1 gives each row a check box, which is why Space below ticks the row and does not
    // merely select it.
    f.lstItems.SetStyle(1);
    host.Flush();
    auto* lb = As<QListWidget>(f.lstItems);
    auto* lv = As<QTreeWidget>(f.ListView1);
    auto* tv = As<QTreeWidget>(f.TreeView1);
    // A focus set by code makes the first row current, and it is the framed one.
    Focus(f.lstItems);
    EXPECT_EQ(f.lstItems.ListIndex(), 0);
    EXPECT_EQ(lb->currentRow(), 0);
    QTest::keyClick(lb, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_TRUE(f.lstItems.Selected(0));
    EXPECT_EQ(lb->item(0)->checkState(), Qt::Checked);

    // So does Tab.
    QTest::keyClick(lb, Qt::Key_Tab);
    ASSERT_EQ(f.ActiveControl(), &f.ListView1);
    QApplication::processEvents();
    EXPECT_EQ(f.ListView1.SelectedItem(), &f.ListView1.ListItems().Item(1));
    // Item(1) of the control and topLevelItem(0) of the widget are the same row, since one counts
    // from one and the other from zero.
    EXPECT_EQ(lv->currentItem(), lv->topLevelItem(0));

    // A click on a tree with no current node picks the clicked one alone.
    std::vector<std::string> clicked;
    f.TreeView1.OnNodeClick = [&](forms::Node& n) { clicked.push_back(n.Key()); };
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(tv->topLevelItem(0)->child(0)).center());
    // The click also brings the focus, and focus makes the first row current. Were that done first
    // and reported, the root's key would stand ahead of "A01" in this list.
    EXPECT_EQ(clicked, std::vector<std::string>{"A01"});

    // A click on the first item of a list box with none current raises its Click.
    f.lstItems.SetStyle(0);
    f.lstItems.SetListIndex(-1);
    host.Flush();
    int clicks = 0;
    f.lstItems.OnClick = [&] { ++clicks; };
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, lb->visualItemRect(lb->item(0)).center());
    EXPECT_EQ(f.ActiveControl(), &f.lstItems);
    EXPECT_EQ(f.lstItems.ListIndex(), 0);
    // The focus that comes with the click would make row 0 current by itself. The count of one
    // shows that this neither swallows the Click nor raises a second one.
    EXPECT_EQ(clicks, 1);
}

TEST_F(BindingTest, ScrollBarMovesRaiseChange) {
    As<QScrollBar>(f.HScroll1)->setValue(30);  // as the operator drags it
    EXPECT_EQ(f.HScroll1.Value(), 30);
    // The form's Change handler copies the scroll value to the progress bar, whose widget counts
    // in tenths: 30 shows as 300.
    EXPECT_EQ(As<QProgressBar>(f.ProgressBar1)->value(), 300);
}

// Closing the window only asks the form, which puts a question to the operator. No leaves it
// loaded and visible; Yes unloads it, after which Win has no window to return. Each close gets its
// own arranged answer.
TEST_F(BindingTest, TheCloseBoxAsksTheForm) {
    qttest::OnNextDialog([](QDialog& d) { qttest::ClickAnswer(d, forms::vbNo); });
    Win(f)->close();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(Win(f)->isVisible());
    qttest::OnNextDialog([](QDialog& d) { qttest::ClickAnswer(d, forms::vbYes); });
    Win(f)->close();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(Win(f), nullptr);
}

TEST_F(BindingTest, TimersFireWhileEventsRun) {
    // The time limit makes a timer that never fires fail the test instead of hanging it.
    QElapsedTimer waited;
    waited.start();
    while (f.Ticks < 2 && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One round of events may deliver more than one tick, so the count can pass 2. The progress
    // bar is therefore compared with the actual count.
    EXPECT_GE(f.Ticks, 2);
    EXPECT_EQ(As<QProgressBar>(f.ProgressBar1)->value(), f.Ticks * 10);
    f.Timer1.SetEnabled(false);
    // The count is taken after the timer is stopped, so a tick during the pumping that follows
    // would show as a difference.
    const int ticks = f.Ticks;
    qttest::Pump(250);
    EXPECT_EQ(f.Ticks, ticks);
}

// Blocking applies to the windows open at that moment. A form shown afterwards works normally, as
// a modal dialog needs, and the older window takes keys again once input is unblocked.
TEST_F(BindingTest, BlockedWindowsTakeNoInputButLaterOnesDo) {
    Focus(f.TxtFields(1));
    host.BlockInput();
    QTest::keyClicks(Edit(1), "abc");
    QTest::mouseClick(W(f.cmdCancelar), Qt::LeftButton);
    Win(f)->close();  // no question is asked either
    EXPECT_EQ(f.TxtFields(1).Text(), "");
    EXPECT_TRUE(f.Visible());

    forms::SampleForm dialog;  // the dialog that runs while input is blocked
    dialog.Show();
    dialog.TxtFields(1).SetFocus();
    QTest::keyClicks(As<QLineEdit>(dialog.TxtFields(1)), "ok");
    EXPECT_EQ(dialog.TxtFields(1).Text(), "OK");
    dialog.Unload();

    host.UnblockInput();
    QTest::keyClicks(Edit(1), "abc");
    EXPECT_EQ(f.TxtFields(1).Text(), "ABC");
}

// A resizable form that counts its Resize events and has a button whose click raises an error
// nobody traps.
class Sizable : public forms::Form {
public:
    Sizable() : Form("frmSizable") {
        SetBorderStyle(forms::vbSizable);
        Move(0, 0, 4800, 3600);
        cmdFallar.Move(120, 120, 1200, 375);
        cmdFallar.OnClick = [] { vb::Raise(vb::err::InvalidProcedureCall); };
    }
    void Form_Resize() override { ++resizes; }
    int resizes = 0;
    forms::CommandButton& cmdFallar = New<forms::CommandButton>("cmdFallar");
};

TEST_F(HostTest, TheOperatorsResizeReachesTheForm) {
    Sizable s;
    s.Show();
    // Showing the form may raise Resize by itself, so the count is taken after Show.
    const int before = s.resizes;
    Win(s)->resize(400, 300);
    EXPECT_EQ(s.Width(), 6000);
    EXPECT_EQ(s.Height(), 4500);
    // Width and height both changed, to 400 and 300 pixels times 15 twips, but the form hears of
    // it once.
    EXPECT_EQ(s.resizes, before + 1);
    s.SetWidth(3000);  // and the code's size reaches the window
    EXPECT_EQ(Win(s)->width(), 200);
}

TEST_F(HostTest, AnUntrappedErrorIsReportedAndTheProgramGoesOn) {
    Sizable s;
    s.Show();
    QString shown;
    qttest::OnNextDialog([&](QDialog& d) {
        // The text is copied while the box is open, because the box is answered and gone before
        // the test reads it. The cast relies on the error report being a QMessageBox.
        shown = static_cast<QMessageBox&>(d).text();
        qttest::ClickAnswer(d, forms::vbOK);
    });
    QTest::mouseClick(W(s.cmdFallar), Qt::LeftButton);
    // The report quotes the number of the raised error, which is 5 for an invalid procedure call.
    EXPECT_TRUE(shown.contains("'5'")) << shown.toStdString();
    EXPECT_TRUE(s.Visible());
}

// A borderless form without a control box, kept out of the taskbar and centred on the screen, with
// a multi-line text box and an editable combo.
class Sign : public forms::Form {
public:
    Sign() : Form("frmSign") {
        Move(0, 0, 7845, 2790);
        SetBorderStyle(forms::vbBSNone);
        SetControlBox(false);
        SetShowInTaskbar(false);
        SetStartUpPosition(forms::vbStartUpScreen);
        txtNotas.SetMultiLine(true);
        txtNotas.Move(120, 120, 3000, 1200);
        cboLista.Move(3300, 120, 2400, 315);
        for (const char* t : {"Mayorista", "Minorista"}) cboLista.AddItem(t);
    }
    forms::TextBox& txtNotas = New<forms::TextBox>("txtNotas");
    forms::ComboBox& cboLista = New<forms::ComboBox>("cboLista");
};

TEST_F(HostTest, WindowStylesFollowTheForm) {
    Sign s;
    // Both settings are made before Show, so they have to be remembered and applied to the window
    // once it exists.
    s.SetAlwaysOnTop(true);
    s.SetOpacity(200);
    s.Show();
    QWidget* w = Win(s);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->windowType(), Qt::Tool);  // kept out of the taskbar
    EXPECT_NEAR(w->windowOpacity(), 200.0 / 255, 0.01);
    // The centring is worked out in twips and then turned into pixels. On a screen 15360 twips
    // wide, half of 15360 - 7845 is 3757, which gives pixel 250.
    EXPECT_EQ(w->pos(), QPoint((host.ScreenWidth() - 7845) / 2 / 15, (host.ScreenHeight() - 2790) / 2 / 15));
    // 7845 and 2790 twips divide by 15 exactly, into 523 and 186 pixels.
    EXPECT_EQ(w->size(), QSize(523, 186));
    w->close();  // no close box: nothing happens
    EXPECT_TRUE(s.IsLoaded());
}

TEST_F(HostTest, MultiLineTextAndEditableCombosTypeThroughTheControls) {
    Sign s;
    s.Show();
    s.txtNotas.SetFocus();
    // A multi-line box is backed by a different widget class than a one-line field. The cast gives
    // null for any other class, and the assertion then stops the test.
    auto* notes = qobject_cast<QPlainTextEdit*>(W(s.txtNotas));
    ASSERT_NE(notes, nullptr);
    QTest::keyClicks(notes, "uno");
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, "dos");
    EXPECT_EQ(s.txtNotas.Text(), "uno\r\ndos");
    EXPECT_EQ(notes->toPlainText(), "uno\ndos");
    // The control counts a line break as two characters and the editor as one. The end of the text
    // is 3 + 2 + 3 = 8 for the control but 7 for the editor, so caret positions are converted
    // between them.
    EXPECT_EQ(s.txtNotas.SelStart(), 8);
    QTest::keyClick(notes, Qt::Key_Up);  // the editor moves its caret; the control follows
    // Up keeps the column: from column 3 of "dos" the caret goes to the end of "uno", and
    // Backspace then removes the "o" and not the line break.
    EXPECT_EQ(s.txtNotas.SelStart(), 3);
    QTest::keyClick(notes, Qt::Key_Backspace);
    EXPECT_EQ(s.txtNotas.Text(), "un\r\ndos");

    s.cboLista.SetFocus();
    auto* combo = qobject_cast<QComboBox*>(W(s.cboLista));
    host.Flush();
    ASSERT_TRUE(combo->isEditable());
    QTest::keyClicks(combo->lineEdit(), "Mayorista");
    EXPECT_EQ(s.cboLista.Text(), "Mayorista");
    EXPECT_EQ(s.cboLista.ListIndex(), 0);  // the typed text is an item
    host.Flush();
    EXPECT_EQ(combo->lineEdit()->text(), "Mayorista");
    // Down steps from the item matched by the typed text, index 0, to the next one.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(s.cboLista.Text(), "Minorista");
}

}  // namespace

namespace {

// The release of a key pressed in another window (the Escape that closed a
// message box) does not reach the form; a key pressed in it does.
TEST_F(BindingTest, AKeyReleasedWithoutItsPressIsNotTheWindows) {
    std::vector<int> ups;
    f.TxtFields(1).OnKeyUp = [&](int& k, int) { ups.push_back(k); };
    Focus(f.TxtFields(1));
    // A release alone, with no press seen by this window, must raise no KeyUp.
    QTest::keyRelease(Edit(1), Qt::Key_F8);
    EXPECT_TRUE(ups.empty());
    QTest::keyClick(Edit(1), Qt::Key_F8);
    // Only the full press and release is reported, once, and with the form's own key code instead
    // of Qt's.
    EXPECT_EQ(ups, std::vector<int>{forms::vbKeyF8});
}

}  // namespace
