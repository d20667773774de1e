// The list lookup under the Qt host, driven by the operator's keys.

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <cstdio>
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

// Page Down and Page Up move through the list a page at a time, a page being
// the whole rows the list shows; the first Page Down from the search box only
// enters the list, at its first row. Enter answers the row reached.
TEST_F(ListaTeclasTest, PageDownAndPageUpMoveAPageOfShownRows) {
    std::string filas;
    for (int i = 1; i <= 200; ++i) {
        char codigo[16];
        std::snprintf(codigo, sizeof codigo, "C%03d", i);
        filas += std::string(filas.empty() ? "" : ",") + "('" + codigo + "','articulo')";
    }
    Main().Execute("CREATE TABLE T_LISTA (Codigo VARCHAR(10), Descripcion VARCHAR(20));"
                   "INSERT INTO T_LISTA VALUES " + filas);
    Lib_FrmCons3 v;
    v.Sql = "SELECT Codigo, Descripcion FROM T_LISTA ORDER BY Codigo";
    v.CampoDevuelto = "Codigo";
    int pagina = 0;
    std::vector<int> actuales;
    std::vector<std::string> enmarcadas, seleccionadas;
    std::string valor;
    test_support::RunInQtHost([&] {
        v.Show();
        QCoreApplication::processEvents();
        auto* w = qobject_cast<QTreeWidget*>(test_support::WidgetOf(v.ListView1));
        for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}) {
            PressKey(v, k);
            forms::ListItem* fila = v.ListView1.SelectedItem();
            actuales.push_back(fila ? fila->Index() : 0);
            seleccionadas.push_back(fila ? fila->Text() : "");
            enmarcadas.push_back(test_support::FramedRow(v.ListView1));
            if (pagina == 0 && w && w->topLevelItemCount() > 0)
                pagina = w->viewport()->height() / w->visualItemRect(w->topLevelItem(0)).height();
        }
        PressKey(v, Qt::Key_Return);
        valor = vb::Trim(v.ValorDevuelto);
        if (v.IsLoaded()) v.Unload();
    });
    ASSERT_GT(pagina, 1);
    ASSERT_EQ(actuales.size(), 4u);
    EXPECT_EQ(actuales[0], 1);
    EXPECT_EQ(actuales[1], 1 + pagina);
    EXPECT_EQ(actuales[2], 1 + 2 * pagina);
    // Back at least a page (the widget counts a row cut at the top as well).
    EXPECT_LE(actuales[3], 1 + pagina);
    EXPECT_GT(actuales[3], 1);
    EXPECT_EQ(enmarcadas, seleccionadas);
    char esperado[16];
    std::snprintf(esperado, sizeof esperado, "C%03d", actuales[3]);
    EXPECT_EQ(valor, esperado);
}

}  // namespace
