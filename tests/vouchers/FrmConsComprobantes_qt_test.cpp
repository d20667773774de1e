// The dialog drawn by the Qt host and driven by the operator's keys.

#include <gtest/gtest.h>

#include <string>

#include "support/QtKeys.h"
#include "support/QtScreenshots.h"
#include "vouchers/FrmConsComprobantes.h"
#include "vouchers_fixture.h"

namespace {

using vouchers_test::VouchersTest;

class TeclasTest : public VouchersTest {};

TEST_F(TeclasTest, TabIntoTheListAndEnterAcceptsTheFramedRow) {
    using test_support::PressKey;
    FrmConsComprobantes f;
    bool alcanzada = false;
    std::string actual, enmarcada, primera, numero;
    test_support::RunInQtHost([&] {
        f.TC = "OC";
        f.Filtro = "Cuenta = 'PR001'";
        f.Show();
        for (int i = 0; i < 6 && f.ActiveControl() != &f.ListView1; ++i) PressKey(f, Qt::Key_Tab);
        alcanzada = f.ActiveControl() == &f.ListView1;
        if (f.ListView1.ListItems().Count() > 0) {
            primera = f.ListView1.ListItems().Item(1).Text();
            numero = f.ListView1.ListItems().Item(1).SubItems(2);
        }
        if (forms::ListItem* fila = f.ListView1.SelectedItem()) actual = fila->Text();
        enmarcada = test_support::FramedRow(f.ListView1);
        PressKey(f, Qt::Key_Return);
        if (f.IsLoaded()) f.Unload();
    });
    ASSERT_TRUE(alcanzada);
    ASSERT_FALSE(numero.empty());
    // The row the list frames is its current row, and Enter hands it back.
    EXPECT_EQ(enmarcada, primera);
    EXPECT_EQ(actual, primera);
    EXPECT_EQ(f.NroComprobante, numero);
    EXPECT_EQ(f.IdComplemento, "0");
}

}  // namespace
