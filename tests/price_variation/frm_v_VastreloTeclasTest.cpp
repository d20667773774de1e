// The rounding tab's sale lists under the Qt host, driven by the operator's keys.

#include "vastrelo_fixture.h"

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

}  // namespace
}  // namespace vastrelo_test
