/*
 * Checks the tree lookup window without going through the lookup object: how codes are arranged
 * into branches, how checks spread, what accepting or cancelling answers, and how searching works.
 * Abre fills in the window's statement and options and shows it, after which a test acts on its
 * controls and reads Valores and ValorDevuelto. Nodes are found by key, the letter A followed by
 * the code, and the root's key is the bare A. The fixture holds one window at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup_fixture.h"

namespace {

using lookup_test::Fixture;

class ArbolTest : public Fixture {
protected:
    // Sets the fields before Show, as the window fills its tree from them. Each call destroys the
    // window of the call before, so a reference from an earlier Abre must not be used afterwards.
    Lib_FrmCons3Tree& Abre(const std::string& sql, const std::string& campo = "IDFAMILIA", bool checks = false) {
        ventana = std::make_unique<Lib_FrmCons3Tree>();
        ventana->Sql = sql;
        ventana->CampoDevuelto = campo;
        ventana->CheckBoxes = checks;
        ventana->Show();
        return *ventana;
    }
    // The code of a node's parent ("" for the root's children).
    std::string Padre(const std::string& codigo) {
        // The root's key is A alone, so cutting its first letter gives "" for a node directly
        // below it. "(none)" is left for a node without a parent.
        forms::Node* p = ventana->TreeV.Nodes().Item("A" + codigo).Parent();
        return p ? p->Key().substr(1) : "(none)";
    }
    void TearDown() override {
        // Destroys the window while the rest of the fixture still stands.
        ventana.reset();
        Fixture::TearDown();
    }
    std::unique_ptr<Lib_FrmCons3Tree> ventana;
    static constexpr const char* kFamilias = "SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA ";
};

TEST_F(ArbolTest, FamiliesHangUnderTheLongestCodeThatBeginsTheirs) {
    auto& t = Abre(kFamilias);
    EXPECT_EQ(t.TreeV.Nodes().Item(1).Text(), "Consulta...");
    EXPECT_EQ(t.TreeV.Nodes().Item("A0101").Text(), "0101 - ALMACEN SECO");
    EXPECT_EQ(Padre("01"), "");
    EXPECT_EQ(Padre("0101"), "01");
    EXPECT_EQ(Padre("0201"), "02");
    EXPECT_EQ(Padre("05"), "");
    t.Hide();

    // A family whose parent code is missing hangs at the root, not under
    // an unrelated family that sorts before it.
    Main().Execute("DELETE FROM V_TA_FAMILIAS WHERE IdFamilia NOT IN ('01', '0201');"
                   "INSERT INTO V_TA_FAMILIAS VALUES ('020101', 'VINOS')");
    Abre(kFamilias);
    EXPECT_EQ(Padre("0201"), "");
    EXPECT_EQ(Padre("020101"), "0201");
}

TEST_F(ArbolTest, GenericTreeAndCheckPropagationSixLevelsDown) {
    Main().Execute(
        "CREATE TABLE T_NIVELES (Codigo VARCHAR(10), Descripcion VARCHAR(20));"
        "INSERT INTO T_NIVELES VALUES ('1','uno'),('12','dos'),('123','tres'),('1234','cuatro'),"
        "('12345','cinco'),('123456','seis'),('1234567','siete'),('9','otro'),('x1','equis')");
    auto& t = Abre("SELECT Codigo, Descripcion FROM T_NIVELES ORDER BY Codigo", "CODIGO", true);
    EXPECT_EQ(Padre("1234567"), "123456");
    EXPECT_EQ(Padre("x1"), "");
    // Counting from the root, code 1 is the first level down and 123456 the sixth, the last that
    // the check reaches.
    t.TreeV.CheckNode(t.TreeV.Nodes().Item("A"), true);
    for (const char* c : {"1", "12", "123", "1234", "12345", "9", "x1"}) EXPECT_TRUE(t.TreeV.Nodes().Item(std::string("A") + c).Checked()) << c;
    // Seven levels below the root keep their state.
    EXPECT_FALSE(t.TreeV.Nodes().Item("A1234567").Checked());
    EXPECT_TRUE(t.TreeV.Nodes().Item("A123456").Checked());

    // Unchecking a branch touches neither its parent nor its siblings.
    t.TreeV.CheckNode(t.TreeV.Nodes().Item("A12"), false);
    EXPECT_TRUE(t.TreeV.Nodes().Item("A1").Checked());
    EXPECT_FALSE(t.TreeV.Nodes().Item("A123").Checked());
    t.CmdAceptar.Click();
    EXPECT_FALSE(t.Visible());
    // The empty first entry is the root, whose key has nothing after the A. Unchecking 12 took 123
    // to 123456 with it, and 1234567 was not checked to begin with.
    EXPECT_EQ(*t.Valores, (std::vector<std::string>{"", "1", "9", "x1"}));
}

TEST_F(ArbolTest, SingleChoiceAnswersFromItsTableAndNothingWithoutANode) {
    auto& t = Abre(kFamilias);
    // No node selected: the window closes without an answer or a message.
    t.CmdAceptar.Click();
    EXPECT_FALSE(t.Visible());
    EXPECT_EQ(t.ValorDevuelto, "");
    EXPECT_TRUE(host.Messages().empty());

    // Nor after the tree is rebuilt under the focus, which leaves no node selected.
    t.Show();
    t.TreeV.SetFocus();
    // Focus alone gives the tree a current node. Confirming that first shows that the null found
    // below comes from the rebuild.
    ASSERT_NE(t.TreeV.SelectedItem(), nullptr);
    t.CmdNueva_Click();
    ASSERT_EQ(t.ActiveControl(), &t.TreeV);
    ASSERT_EQ(t.TreeV.SelectedItem(), nullptr);
    t.PressKey(forms::vbKeyReturn);
    EXPECT_FALSE(t.Visible());
    EXPECT_EQ(t.ValorDevuelto, "");
    EXPECT_TRUE(host.Messages().empty());

    t.Show();
    t.TreeV.ClickNode(t.TreeV.Nodes().Item("A0202"));
    t.PressKey(forms::vbKeyReturn);
    EXPECT_FALSE(t.Visible());
    EXPECT_EQ(t.ValorDevuelto, "0202");
    ASSERT_TRUE(t.Valores);
    // With a single choice the code goes to ValorDevuelto; Valores exists but stays empty.
    EXPECT_TRUE(t.Valores->empty());

    t.Show();
    t.PressKey(forms::vbKeyEscape);
    // The 0202 accepted just before must not survive the cancel.
    EXPECT_EQ(t.ValorDevuelto, "");
    EXPECT_EQ(t.Valores, nullptr);

    // The close box answers as cancel does.
    auto& u = Abre(kFamilias);
    u.TreeV.ClickNode(u.TreeV.Nodes().Item("A01"));
    u.Close();
    EXPECT_FALSE(u.Visible());
    EXPECT_EQ(u.Valores, nullptr);
}

TEST_F(ArbolTest, TypingSelectsByCodeOrDescriptionAndF5Narrows) {
    auto& t = Abre("SELECT IdRubro, Descripcion FROM V_TA_RUBROS ORDER BY IdRubro", "CODIGO");
    t.CmbSearch(0).SetText("lim");
    ASSERT_NE(t.TreeV.SelectedItem(), nullptr);
    // The typed text matches the description whatever its case. The node shows the code padded
    // with blanks to four characters.
    EXPECT_EQ(t.TreeV.SelectedItem()->Text(), "   3 - LIMPIEZA");
    t.CmbSearch(0).SetText("");
    EXPECT_EQ(t.TreeV.SelectedItem()->Key(), "A");

    t.CmbSearch(0).SetFocus();
    t.CmbSearch(0).SetText("I");
    t.PressKey(forms::vbKeyF5);
    t.CmbSearch(0).SetText("ER");
    t.PressKey(forms::vbKeyF5);
    EXPECT_EQ(t.Sql, "SELECT IdRubro, Descripcion FROM V_TA_RUBROS  where Descripcion LIKE '%I%' "
                     "and Descripcion LIKE '%ER%' ORDER BY IdRubro");
    // PERFUMERIA, FIAMBRERIA, PANADERIA and LIBRERIA.
    EXPECT_EQ(t.TreeV.Nodes().Count(), 5);

    t.CmdNueva.Click();
    // Starting anew drops both conditions: the eight rubros and the root.
    EXPECT_EQ(t.TreeV.Nodes().Count(), 9);
    t.Hide();
}

}  // namespace
