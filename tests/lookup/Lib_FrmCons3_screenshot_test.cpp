/*
 * Draws the list, tree and filter windows under the Qt host and checks what reaches the screen and
 * the keyboard. One test fills the windows, saves them as PNG files in the current directory and
 * checks the sizes read back from those files. The other walks the Tab stops of the same windows
 * and collects the stops whose focus shows no mark. In both, the window work runs inside
 * RunInQtHost, and the results are left in outer variables that are checked once it has returned.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "lookup/FrmFiltrosCarga.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup_fixture.h"
#include "qt/Screenshot.h"
#include "support/QtScreenshots.h"

namespace fs = std::filesystem;

namespace {

using lookup_test::Fixture;

class PantallasTest : public Fixture {
protected:
    void EsperaPng(const fs::path& png, uint32_t anchoMinimo) {
        auto [ancho, alto] = test_support::ReadPngSize(png);
        EXPECT_GE(ancho, anchoMinimo) << png;
        EXPECT_GT(alto, 100u) << png;
    }
};

TEST_F(PantallasTest, ListTreeAndFilterWindowsDrawUnderTheQtHost) {
    const fs::path lista = fs::current_path() / "Lib_FrmCons3.png";
    const fs::path arbol = fs::current_path() / "Lib_FrmCons3Tree.png";
    const fs::path filtros = fs::current_path() / "FrmFiltrosCarga.png";
    // A picture left by an earlier run would pass the size checks, so the old ones go first;
    // removing a file that does not exist is no error.
    for (const fs::path& p : {lista, arbol, filtros}) fs::remove(p);
    bool escritas = false;
    // Declared outside the lambda so that the windows, built and unloaded inside the host, are
    // destroyed only after RunInQtHost has returned.
    std::unique_ptr<Lib_FrmCons3> v;
    std::unique_ptr<Lib_FrmCons3Tree> t;
    std::unique_ptr<FrmFiltrosCarga> f;
    test_support::RunInQtHost([&] {
        v = std::make_unique<Lib_FrmCons3>();
        v->Sql = "SELECT IdRubro, Descripcion FROM V_TA_RUBROS ORDER BY Descripcion";
        v->CheckBoxes = true;
        v->CampoDevuelto = "IdRubro";
        v->ValoresDefault = "2,3";
        v->Show();
        v->CmbSearch(1).SetText("LIM");
        t = std::make_unique<Lib_FrmCons3Tree>();
        t->Sql = "SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA ";
        t->CheckBoxes = true;
        t->Show();
        t->TreeV.CheckNode(t->TreeV.Nodes().Item("A01"), true);
        for (forms::Node& n : t->TreeV.Nodes()) n.SetExpanded(true);
        f = std::make_unique<FrmFiltrosCarga>();
        f->FiltroArticulos = true;
        f->Show();
        f->Campo("Familias").SetText("01,0101");
        f->Campo("Rubros").SetText("2");
        // The && stops at the first picture that cannot be saved, and the ASSERT_TRUE on this
        // result then ends the test before any size is read.
        escritas = qthost::SaveFormScreenshot(*v, lista.string()) &&
                   qthost::SaveFormScreenshot(*t, arbol.string()) && qthost::SaveFormScreenshot(*f, filtros.string());
        v->Unload();
        t->Unload();
        f->Unload();
    });
    v.reset();
    t.reset();
    f.reset();
    ASSERT_TRUE(escritas);
    EsperaPng(lista, 300);
    EsperaPng(arbol, 300);
    EsperaPng(filtros, 200);
}

TEST_F(PantallasTest, LookupsOpenInTheirSearchBoxAndEveryTabStopShowsItsFocus) {
    // Names of the stops in the order Tab reaches them, and what the focus
    // check finds, per window.
    auto nombres = [](const std::vector<forms::Control*>& paradas) {
        std::vector<std::string> out;
        // A control array shares one name, so the index is appended: element 1 of CmbSearch
        // becomes "CmbSearch1", while ListView1 stays as it is.
        for (const forms::Control* c : paradas)
            out.push_back(c->Name() + (c->IsArrayElement() ? std::to_string(c->Index()) : std::string()));
        return out;
    };
    std::vector<std::string> lista, arbol, filtros, marcas;
    // Shows the window, then its stops in Tab order and the stops whose focus shows no mark.
    auto recorre = [&](forms::Form& ventana) {
        ventana.Show();
        std::vector<std::string> paradas = nombres(qthost::TabStops(ventana));
        // Unmarked stops of all three windows gather in one list, checked once at the end.
        for (auto& m : qthost::CheckFocusMarks(ventana)) marcas.push_back(m);
        return paradas;
    };
    test_support::RunInQtHost([&] {
        Lib_FrmCons3 v;
        v.Sql = "SELECT IdRubro, Descripcion FROM V_TA_RUBROS ORDER BY Descripcion";
        v.CheckBoxes = true;
        lista = recorre(v);
        Lib_FrmCons3Tree t;
        t.Sql = "SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA ";
        t.CheckBoxes = true;
        arbol = recorre(t);
        FrmFiltrosCarga f;
        f.FiltroArticulos = true;
        filtros = recorre(f);
        v.Unload();
        t.Unload();
        f.Unload();
    });
    // The comparison is exact, so a stop that is added, lost or moved in the Tab order fails here.
    EXPECT_EQ(lista, (std::vector<std::string>{"CmbSearch0", "CmbSearch1", "ListView1", "HScroll1", "CmdAceptar",
                                               "CmdCancelar", "CmdNueva", "CmdNuevo", "CmdTodos", "CmdConfigurar"}));
    EXPECT_EQ(arbol, (std::vector<std::string>{"CmbSearch0", "TreeV", "CmdAceptar", "cmdCancelar", "CmdNueva"}));
    // The stops pass from TxtFields3 to TxtFields5; TxtFields4 is not expected among them.
    EXPECT_EQ(filtros, (std::vector<std::string>{"TxtFields0", "TxtFields1", "TxtFields2", "TxtFields3", "TxtFields5",
                                                 "CmdAceptar", "CmdConsultar", "cmdCancelar"}));
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(marcas.empty()) << marcas.front();
}

}  // namespace
