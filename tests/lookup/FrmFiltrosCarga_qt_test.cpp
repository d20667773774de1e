// The filter dialog under the Qt host: the access keys of its buttons, sent
// as the desktop sends them (the shortcuts first).

#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "lookup/FrmFiltrosCarga.h"
#include "lookup_fixture.h"
#include "support/QtKeys.h"
#include "support/QtScreenshots.h"

namespace {

using lookup_test::Fixture;

class FiltrosTeclasTest : public Fixture {};

// "&Consultar" and "&Cancelar" share C: each Alt+C moves the focus on to the
// next of them, and Tab and Space then start from the button that has it.
TEST_F(FiltrosTeclasTest, ASharedAccessKeyMovesTheFocusAndTheKeysFollowIt) {
    FrmFiltrosCarga d;
    std::vector<std::string> foco;
    bool cancelado = false, visible = true;
    std::string familias = "?";
    test_support::RunInQtHost([&] {
        d.Show();
        QCoreApplication::processEvents();
        // The control with the focus, and the widget's when another has it.
        auto anota = [&] {
            forms::Control* c = d.ActiveControl();
            std::string linea = c ? c->Name() + (c->IsArrayElement() ? std::to_string(c->Index()) : "") : "(none)";
            QWidget* w = QApplication::focusWidget();
            if (!c || w != test_support::WidgetOf(*c)) linea += " / widget " + (w ? w->objectName().toStdString() : "");
            foco.push_back(linea);
        };
        anota();
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
        } teclas[] = {{Qt::Key_C, Qt::AltModifier},
                      {Qt::Key_Tab, Qt::NoModifier},
                      {Qt::Key_Tab, Qt::ShiftModifier},
                      {Qt::Key_C, Qt::AltModifier}};
        for (const auto& t : teclas) {
            QTest::keyClick(test_support::KeyTarget(d), t.key, t.mods);
            QCoreApplication::processEvents();
            anota();
        }
        test_support::PressKey(d, Qt::Key_Space);
        cancelado = d.Cancelar;
        visible = d.Visible();
        familias = d.Campo("Familias").Text();
        if (d.IsLoaded()) d.Unload();
    });
    EXPECT_EQ(foco, (std::vector<std::string>{"TxtFields0", "CmdConsultar", "cmdCancelar", "CmdConsultar",
                                              "cmdCancelar"}));
    EXPECT_TRUE(cancelado);
    EXPECT_FALSE(visible);
    EXPECT_EQ(familias, "");
}

// A key only one button has clicks it.
TEST_F(FiltrosTeclasTest, AnAccessKeyOfOneButtonPressesIt) {
    FrmFiltrosCarga d;
    bool cancelado = true, visible = true;
    test_support::RunInQtHost([&] {
        d.Show();
        QCoreApplication::processEvents();
        QTest::keyClick(test_support::KeyTarget(d), Qt::Key_A, Qt::AltModifier);
        QCoreApplication::processEvents();
        cancelado = d.Cancelar;
        visible = d.Visible();
        if (d.IsLoaded()) d.Unload();
    });
    EXPECT_FALSE(cancelado);
    EXPECT_FALSE(visible);
}

}  // namespace
