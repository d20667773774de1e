// The tree lookup under the Qt host, driven by the operator's keys.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup_fixture.h"
#include "support/QtKeys.h"
#include "support/QtScreenshots.h"

namespace {

using lookup_test::Fixture;
using test_support::PressKey;

// While it lives, every message box that shows is answered with its first
// button and its text kept.
class MensajesRespondidos {
public:
    // Polls every 5 ms instead of waiting for a return: a modal box runs its own event loop, and
    // the timer goes on firing in it while the code that opened the box is blocked. It needs a
    // running Qt application, so the object is made inside RunInQtHost.
    MensajesRespondidos() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The cast gives null when no modal widget is active or when it is some other window,
            // so nothing but message boxes gets an answer.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            // Read before the click, since the answer closes the box. A box without buttons is
            // rejected, or its caller would go on waiting.
            textos.push_back(box->text().toStdString());
            if (!box->buttons().isEmpty()) box->buttons().front()->click();
            else box->reject();
        });
        timer_.start(5);
    }
    std::vector<std::string> textos;

private:
    // Declared after textos and so destroyed before it: no timeout can add to a list that is
    // already gone.
    QTimer timer_;
};

class ArbolTeclasTest : public Fixture {
protected:
    // Tab from the search box into the tree, Down to the first code, then
    // Right, Right, Left, Left and Space; after each key the node the tree
    // holds as current, the row its widget frames (when they differ) and the
    // nodes shown expanded. Enter then accepts.
    std::vector<std::string> Recorre(const std::string& sql, const std::string& campo) {
        // Lives outside the lambda, which fills it by reference. It ends with eight entries: one
        // after Tab, six for the keys and one with the accepted codes.
        std::vector<std::string> traza;
        test_support::RunInQtHost([&] {
            Lib_FrmCons3Tree t;
            t.Sql = sql;
            t.CampoDevuelto = campo;
            t.CheckBoxes = true;
            t.Show();
            auto anota = [&] {
                // The current node of the tree object and the row framed by its widget are read
                // separately. A line without "framed" shows that the two agree.
                std::string linea = t.TreeV.SelectedItem() ? t.TreeV.SelectedItem()->Text() : "(none)";
                const std::string enmarcada = test_support::FramedRow(t.TreeV);
                if (enmarcada != linea) linea += " / framed " + enmarcada;
                linea += " |";
                // The root has no parent and is passed over, so each line lists just the expanded
                // codes. The key loses its leading A: A01 is written as 01.
                for (forms::Node& n : t.TreeV.Nodes())
                    if (n.Parent() && n.Expanded()) linea += " " + n.Key().substr(1);
                traza.push_back(linea);
            };
            PressKey(t, Qt::Key_Tab);
            anota();
            for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Space}) {
                PressKey(t, k);
                anota();
            }
            PressKey(t, Qt::Key_Return);
            std::string valores;
            // Valores may be null, in which case the last entry of the trace is an empty text.
            if (t.Valores)
                for (const std::string& v : *t.Valores) valores += v + ";";
            traza.push_back(valores);
            t.Unload();
        });
        return traza;
    }
};

TEST_F(ArbolTeclasTest, FamilyTreeExpandsCollapsesAndTicksTheCurrentNode) {
    // Right opens 01 and a second Right steps to its first child; Left steps back and a second
    // Left closes the branch. Space ticks 01 without moving, and the tick spreads to 0101 and
    // 0102, so Enter answers three codes although the branch is closed.
    EXPECT_EQ(Recorre("SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA ", "IDFAMILIA"),
              (std::vector<std::string>{
                  "Consulta... |",
                  "01 - ALIMENTOS |",
                  "01 - ALIMENTOS | 01",
                  "0101 - ALMACEN SECO | 01",
                  "01 - ALIMENTOS | 01",
                  "01 - ALIMENTOS |",
                  "01 - ALIMENTOS |",
                  "01;0101;0102;",
              }));
}

TEST_F(ArbolTeclasTest, SmallCheckBoxTreeSurvivesTheArrowKeys) {
    // Code 11 begins with 1 and hangs under it, while 2 stands apart. Ticking 1 therefore answers
    // 1 and 11 but not 2.
    Main().Execute("CREATE TABLE T_ARBOL (Codigo VARCHAR(10), Descripcion VARCHAR(20));"
                   "INSERT INTO T_ARBOL VALUES ('1','uno'),('11','once'),('2','dos')");
    EXPECT_EQ(Recorre("SELECT Codigo, Descripcion FROM T_ARBOL ORDER BY Codigo", "CODIGO"),
              (std::vector<std::string>{
                  "Consulta... |",
                  "1 - uno |",
                  "1 - uno | 1",
                  "11 - once | 1",
                  "1 - uno | 1",
                  "1 - uno |",
                  "1 - uno |",
                  "1;11;",
              }));
}

// Down in the search box enters the tree at its root, framed: Down, Down and
// Enter answer the first family.
TEST_F(ArbolTeclasTest, DownFromTheSearchBoxEntersTheTreeAtItsRoot) {
    // The starting values are the opposite of what is expected, so a step that was not reached
    // fails the test.
    bool alcanzada = false, visible = true;
    std::string actual, enmarcada, valor = "?";
    test_support::RunInQtHost([&] {
        Lib_FrmCons3Tree t;
        t.Sql = "SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA ";
        t.CampoDevuelto = "IDFAMILIA";
        t.Show();
        // Lets Qt deal with the pending show and focus events before the first key is sent.
        QCoreApplication::processEvents();
        PressKey(t, Qt::Key_Down);
        alcanzada = t.ActiveControl() == &t.TreeV;
        if (forms::Node* n = t.TreeV.SelectedItem()) actual = n->Text();
        enmarcada = test_support::FramedRow(t.TreeV);
        PressKey(t, Qt::Key_Down);
        PressKey(t, Qt::Key_Return);
        // The answer and the visibility are read before Unload, while they still reflect what
        // Enter did.
        valor = t.ValorDevuelto;
        visible = t.Visible();
        t.Unload();
    });
    ASSERT_TRUE(alcanzada);
    EXPECT_EQ(actual, "Consulta...");
    EXPECT_EQ(enmarcada, "Consulta...");
    EXPECT_EQ(valor, "01");
    EXPECT_FALSE(visible);
}

// With no node current, every way of accepting closes the window without an
// answer or a message, as the list lookup does; a tree rebuilt by code while
// it has the focus holds no current node either.
TEST_F(ArbolTeclasTest, AcceptWithNoCurrentNodeClosesWithoutAnAnswer) {
    // Down moves the focus from the search box into the tree. The handler is then called directly,
    // because a mouse click on the button could take the focus away and the case needs the tree to
    // keep it.
    auto rehecho = [](Lib_FrmCons3Tree& t) {
        PressKey(t, Qt::Key_Down);
        t.CmdNueva_Click();
        EXPECT_EQ(t.ActiveControl(), &t.TreeV);
        EXPECT_EQ(t.TreeV.SelectedItem(), nullptr);
    };
    auto enter = [](Lib_FrmCons3Tree& t) { PressKey(t, Qt::Key_Return); };
    auto clic = [](Lib_FrmCons3Tree& t) {
        // A real mouse click on the widget, so the press and the release pass through Qt as the
        // operator's would.
        QTest::mouseClick(test_support::WidgetOf(t.CmdAceptar), Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    // Each case is the operator's part alone; the loop below gives it a newly opened window and
    // judges the result.
    const struct {
        const char* caso;
        std::function<void(Lib_FrmCons3Tree&)> operador;
    } casos[] = {
        {"Enter in the search box", enter},
        {"Home, Enter", [&](auto& t) { PressKey(t, Qt::Key_Home); enter(t); }},
        {"End, Enter", [&](auto& t) { PressKey(t, Qt::Key_End); enter(t); }},
        {"Alt+A",
         [](auto& t) {
             QTest::keyClick(test_support::KeyTarget(t), Qt::Key_A, Qt::AltModifier);
             QCoreApplication::processEvents();
         }},
        {"click on Aceptar", clic},
        {"Shift+Tab to Aceptar, Enter",
         [&](auto& t) {
             // Three steps back from the search box reach Aceptar. The check after the loop fails
             // if the tab order changes, before Enter is sent to some other control.
             for (int i = 0; i < 3; ++i) PressKey(t, Qt::Key_Tab, Qt::ShiftModifier);
             EXPECT_EQ(t.ActiveControl(), &t.CmdAceptar);
             enter(t);
         }},
        {"rebuilt under the focus, Enter", [&](auto& t) { rehecho(t); enter(t); }},
        {"rebuilt under the focus, click on Aceptar", [&](auto& t) { rehecho(t); clic(t); }},
    };
    std::vector<std::string> vistos, esperados;
    test_support::RunInQtHost([&] {
        // One instance serves all the cases. Without it an unexpected box would block the run
        // instead of showing up as a failure.
        MensajesRespondidos mensajes;
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            Lib_FrmCons3Tree t;
            t.Sql = "SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA ";
            t.CampoDevuelto = "IDFAMILIA";
            t.Show();
            QCoreApplication::processEvents();
            c.operador(t);
            // A good case reads, for example, "Alt+A: closed, answer ''". A window left open, an
            // answer or a message each changes the line and so breaks the comparison.
            std::string linea = std::string(c.caso) + (t.Visible() ? ": open" : ": closed") + ", answer '" +
                                t.ValorDevuelto + "'";
            for (const std::string& m : mensajes.textos) linea += ", message " + m;
            // Emptied after each case, so that a message is charged to the case that caused it.
            mensajes.textos.clear();
            vistos.push_back(linea);
            esperados.push_back(std::string(c.caso) + ": closed, answer ''");
            t.Unload();
        }
    });
    EXPECT_EQ(vistos, esperados);
}

TEST_F(ArbolTeclasTest, ClicksOnTheExpanderAndTheBoxKeepTheDrawnItems) {
    Main().Execute("CREATE TABLE T_ARBOL (Codigo VARCHAR(10), Descripcion VARCHAR(20));"
                   "INSERT INTO T_ARBOL VALUES ('1','uno'),('11','once'),('2','dos')");
    bool abierta = false, mismos = false, marcada = false;
    test_support::RunInQtHost([&] {
        Lib_FrmCons3Tree t;
        t.Sql = "SELECT Codigo, Descripcion FROM T_ARBOL ORDER BY Codigo";
        t.CampoDevuelto = "CODIGO";
        t.CheckBoxes = true;
        t.Show();
        QCoreApplication::processEvents();
        auto* w = qobject_cast<QTreeWidget*>(test_support::WidgetOf(t.TreeV));
        // The root is the single top item looked at, and its first child is code 1.
        QTreeWidgetItem* uno = w->topLevelItem(0)->child(0);
        const QRect r = w->visualItemRect(uno);
        // The expander is drawn in the indentation to the left of the item's rectangle, so the
        // click goes half an indentation before its edge: with an edge at 40 and an indentation of
        // 20, at x = 30.
        test_support::ClickAt(w->viewport(), QPoint(r.left() - w->indentation() / 2, r.center().y()));
        QCoreApplication::processEvents();
        abierta = t.TreeV.Nodes().Item("A1").Expanded();
        // The same address means the click expanded the item that was already drawn. Had the
        // widget rebuilt it, uno would point to a deleted item, so the following steps depend on
        // this result.
        mismos = w->topLevelItem(0)->child(0) == uno;
        if (mismos) {
            // The widget ticks the box as a click on it does; the branch follows.
            uno->setCheckState(0, Qt::Checked);
            QCoreApplication::processEvents();
            mismos = w->topLevelItem(0)->child(0) == uno;
            // Looks at child 11 twice, in the tree object and in the drawn box, since either could
            // be updated without the other.
            marcada = mismos && t.TreeV.Nodes().Item("A11").Checked() && uno->child(0)->checkState(0) == Qt::Checked;
        }
        t.Unload();
    });
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(mismos);
    EXPECT_TRUE(marcada);
}

}  // namespace
