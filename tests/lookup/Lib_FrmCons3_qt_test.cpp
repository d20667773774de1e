// The list lookup under the Qt host, driven by the operator's keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/Lib_FrmCons3.h"
#include "lookup_fixture.h"
#include "runtime/Strings.h"
#include "support/QtKeys.h"
#include "support/QtScreenshots.h"

namespace {

using lookup_test::Fixture;
using test_support::PressKey;

class ListaTeclasTest : public Fixture {};

// Down in the search box enters the list at its first row, so Down, Down,
// Space ticks the second row, the one the operator counted.
TEST_F(ListaTeclasTest, DownFromTheSearchBoxEntersTheListAtItsFirstRow) {
    Lib_FrmCons3 v;
    v.Sql = "SELECT IdRubro, Descripcion FROM V_TA_RUBROS";
    v.CheckBoxes = true;
    v.CampoDevuelto = "IdRubro";
    bool alcanzada = false;
    std::string primera, segunda, actual, enmarcada;
    std::vector<std::string> valores;
    test_support::RunInQtHost([&] {
        v.Show();
        QCoreApplication::processEvents();
        PressKey(v, Qt::Key_Down);
        alcanzada = v.ActiveControl() == &v.ListView1;
        if (v.ListView1.ListItems().Count() >= 2) {
            primera = v.ListView1.ListItems().Item(1).Text();
            segunda = v.ListView1.ListItems().Item(2).Text();
        }
        if (forms::ListItem* fila = v.ListView1.SelectedItem()) actual = fila->Text();
        enmarcada = test_support::FramedRow(v.ListView1);
        PressKey(v, Qt::Key_Down);
        PressKey(v, Qt::Key_Space);
        PressKey(v, Qt::Key_Return);
        if (v.Valores)
            for (const std::string& s : *v.Valores) valores.push_back(vb::Trim(s));
        if (v.IsLoaded()) v.Unload();
    });
    ASSERT_TRUE(alcanzada);
    ASSERT_FALSE(segunda.empty());
    EXPECT_EQ(actual, primera);
    EXPECT_EQ(enmarcada, primera);
    EXPECT_EQ(valores, std::vector<std::string>{vb::Trim(segunda)});
}

}  // namespace
