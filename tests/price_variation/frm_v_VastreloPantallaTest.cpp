// The window drawn by the Qt host on the demo data: both tabs are written as
// pictures (frm_v_Vastrelo_0.png and frm_v_Vastrelo_1.png in the test's
// working folder).

#include "vastrelo_fixture.h"

#include "qt/Screenshot.h"
#include "support/QtScreenshots.h"
#include "testing/Files.h"

namespace vastrelo_test {
namespace {

class PantallaTest : public Fixture {};

TEST_F(PantallaTest, BothTabsDrawUnderTheQtHost) {
    SetProcessCommandLine("@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@ParametroAdicional=2|V;");
    const fs::path tab0 = fs::current_path() / "frm_v_Vastrelo_0.png";
    const fs::path tab1 = fs::current_path() / "frm_v_Vastrelo_1.png";
    fs::remove(tab0);
    fs::remove(tab1);
    bool escritas = false;
    std::string titulo;
    std::unique_ptr<frm_v_Vastrelo> v;
    test_support::RunInQtHost([&] {
        v = std::make_unique<frm_v_Vastrelo>();
        v->Show();
        titulo = v->LblTitulo.Caption();
        v->TxtFields.SetText("10");
        escritas = qthost::SaveFormScreenshot(*v, tab0.string());
        v->SSTab1.SetTab(1);
        v->ListView1.ListItems().Item(1).SetChecked(true);
        escritas = escritas && qthost::SaveFormScreenshot(*v, tab1.string());
        v->Unload();
    });
    v.reset();

    ASSERT_TRUE(escritas);
    EXPECT_EQ(titulo, "Variaciones sobre la lista     2 LISTA MAYORISTA");
    for (const fs::path& png : {tab0, tab1}) {
        auto [ancho, alto] = test_support::ReadPngSize(png);
        EXPECT_GE(ancho, 7440u / 15 - 20) << png;
        EXPECT_GE(alto, 7000u / 15) << png;
    }
    EXPECT_NE(testing_support::ReadFile(tab0), testing_support::ReadFile(tab1));
}

// Every stop Tab reaches on the first tab shows that it has the focus, the
// empty, locked confirmation box included.
TEST_F(PantallaTest, EveryTabStopShowsItsFocus) {
    SetProcessCommandLine("@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@ParametroAdicional=2|V;");
    std::vector<std::string> paradas, marcas;
    std::string mensaje = "-";
    std::unique_ptr<frm_v_Vastrelo> v;
    test_support::RunInQtHost([&] {
        v = std::make_unique<frm_v_Vastrelo>();
        v->Show();
        mensaje = v->txtMensaje.Text();
        for (const forms::Control* c : qthost::TabStops(*v)) paradas.push_back(c->Name());
        marcas = qthost::CheckFocusMarks(*v);
        v->Unload();
    });
    v.reset();
    EXPECT_EQ(mensaje, "");
    EXPECT_NE(std::find(paradas.begin(), paradas.end(), "txtMensaje"), paradas.end());
    EXPECT_EQ(marcas, std::vector<std::string>{});
}

}  // namespace
}  // namespace vastrelo_test
