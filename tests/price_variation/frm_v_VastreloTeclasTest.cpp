// The rounding tab's sale lists under the Qt host, driven by the operator's keys.

#include "vastrelo_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <optional>

#include "support/QtKeys.h"
#include "support/QtScreenshots.h"

namespace vastrelo_test {
namespace {

class TeclasTest : public Fixture {};

TEST_F(TeclasTest, TabIntoTheSaleListsAndSpaceTicksTheFramedRow) {
    using test_support::PressKey;
    SetProcessCommandLine("@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@ParametroAdicional=2|V;");
    std::unique_ptr<frm_v_Vastrelo> v;
    bool alcanzada = false;
    std::string primera, actual, enmarcada;
    std::vector<bool> marcas;
    Qt::CheckState dibujada = Qt::Unchecked;
    test_support::RunInQtHost([&] {
        v = std::make_unique<frm_v_Vastrelo>();
        v->Show();
        v->SSTab1.SetTab(1);
        v->chkTodasListas.SetFocus();
        PressKey(*v, Qt::Key_Tab);
        alcanzada = v->ActiveControl() == &v->ListView1;
        primera = v->ListView1.ListItems().Item(1).Text();
        enmarcada = test_support::FramedRow(v->ListView1);
        PressKey(*v, Qt::Key_Space);
        if (forms::ListItem* fila = v->ListView1.SelectedItem()) actual = fila->Text();
        for (forms::ListItem& fila : v->ListView1.ListItems()) marcas.push_back(fila.Checked());
        auto* w = qobject_cast<QTreeWidget*>(test_support::WidgetOf(v->ListView1));
        if (w && w->topLevelItemCount() > 0) dibujada = w->topLevelItem(0)->checkState(0);
        v->Unload();
    });
    v.reset();
    ASSERT_TRUE(alcanzada);
    ASSERT_GE(marcas.size(), 2u);
    // The first row is framed and current; Space ticks it and no other.
    EXPECT_EQ(enmarcada, primera);
    EXPECT_EQ(actual, primera);
    EXPECT_TRUE(marcas[0]);
    for (size_t i = 1; i < marcas.size(); ++i) EXPECT_FALSE(marcas[i]) << i;
    EXPECT_EQ(dibujada, Qt::Checked);
}

// Tab from the tab strip and Shift+Tab from the step field stop at no
// control that shows nothing: what is typed after Tab is the step.
TEST_F(TeclasTest, TabFromTheTabStripReachesTheStepField) {
    using test_support::PressKey;
    SetProcessCommandLine("@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;");
    std::unique_ptr<frm_v_Vastrelo> v;
    std::vector<std::string> foco;
    std::string paso;
    test_support::RunInQtHost([&] {
        v = std::make_unique<frm_v_Vastrelo>();
        v->Show();
        v->SSTab1.SetTab(1);
        v->SSTab1.SetFocus();
        auto anota = [&] { foco.push_back(v->ActiveControl() ? v->ActiveControl()->Name() : "(none)"); };
        PressKey(*v, Qt::Key_Tab);
        anota();
        test_support::TypeText(*v, "0.50");
        paso = v->txtLimiteRedondeo.Text();
        PressKey(*v, Qt::Key_Tab, Qt::ShiftModifier);
        anota();
        v->Unload();
    });
    v.reset();
    EXPECT_EQ(foco, (std::vector<std::string>{"txtLimiteRedondeo", "SSTab1"}));
    EXPECT_EQ(paso, "0.50");
}

// Typed codes, a cleared box and the lookup, as the operator does them on
// the rounding tab: the description beside the rubro box shows the rubro of
// the code in the box, or "..." until a changed code is checked again. The
// lookup opens twice: Aceptar with no row chosen, then a click on its first
// row and Aceptar.
TEST_F(TeclasTest, TheRubroDescriptionFollowsItsBox) {
    SetProcessCommandLine("@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;");
    std::unique_ptr<frm_v_Vastrelo> v;
    bool enCaja = false;
    std::vector<std::string> traza, mensajes;
    std::string elegido, descrito;
    int consultas = 0;
    test_support::RunInQtHost([&] {
        v = std::make_unique<frm_v_Vastrelo>();
        v->Show();
        v->SSTab1.SetTab(1);
        v->txtRubro.SetFocus();
        QCoreApplication::processEvents();
        enCaja = v->ActiveControl() == &v->txtRubro;
        auto caja = [&] { return test_support::KeyTarget(*v); };
        auto anota = [&] { traza.push_back("[" + v->txtRubro.Text() + "] " + v->lblRubro.Caption()); };

        // The lookup windows, as each opens (a step waits for its rows);
        // any message box is answered.
        auto aceptar = [](QWidget* w) {
            for (auto* b : w->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text() == QStringLiteral("&Aceptar")) QTest::mouseClick(b, Qt::LeftButton);
        };
        std::deque<std::function<bool(QWidget*)>> enConsulta = {
            [&](QWidget* w) {
                aceptar(w);
                return true;
            },
            [&](QWidget* w) {
                for (auto* lista : w->findChildren<QTreeWidget*>()) {
                    if (!lista->isVisible() || lista->topLevelItemCount() == 0) continue;
                    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                                      lista->visualItemRect(lista->topLevelItem(0)).center());
                    aceptar(w);
                    return true;
                }
                return false;
            },
        };
        QTimer operador;
        QObject::connect(&operador, &QTimer::timeout, [&] {
            QPointer<QWidget> w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            if (auto* m = qobject_cast<QMessageBox*>(w.data())) {
                mensajes.push_back(m->text().toStdString());
                m->buttons().front()->click();
                return;
            }
            if (enConsulta.empty() || !enConsulta.front()(w)) return;
            enConsulta.pop_front();
            ++consultas;
        });
        operador.start(5);

        QTest::keyClicks(caja(), "2");
        anota();
        QTest::keyClick(caja(), Qt::Key_Return);
        anota();
        QTest::keyClick(caja(), Qt::Key_Backspace);
        anota();
        QTest::keyClick(caja(), Qt::Key_F5);
        anota();
        QTest::keyClick(caja(), Qt::Key_F5);
        elegido = v->txtRubro.Text();
        descrito = v->lblRubro.Caption();
        operador.stop();
        v->Unload();
    });
    v.reset();
    ASSERT_TRUE(enCaja);
    EXPECT_EQ(consultas, 2);
    EXPECT_EQ(mensajes, std::vector<std::string>{});
    EXPECT_EQ(traza, (std::vector<std::string>{"[2] ...", "[2] BEBIDAS", "[] ...", "[] ..."}));
    // The first row's rubro is set in the box and then checked and described.
    ASSERT_FALSE(elegido.empty());
    std::optional<std::string> suya;
    for (const auto& fila : Main().Query("SELECT trim(IdRubro), Descripcion FROM V_TA_RUBROS"))
        if (fila[0] == elegido) suya = fila[1];
    EXPECT_EQ(std::optional<std::string>(descrito), suya);
}

}  // namespace
}  // namespace vastrelo_test
