// The window drawn by the Qt host on the demo data: both tabs are written as
// pictures (frm_v_Vastrelo_0.png and frm_v_Vastrelo_1.png in the test's
// working folder).

#include "vastrelo_fixture.h"

#include "qt/QtHost.h"

namespace vastrelo_test {
namespace {

// Width and height from a PNG file's header; 0 x 0 when it is no PNG.
std::pair<uint32_t, uint32_t> MedidaPng(const fs::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    unsigned char cabecera[24] = {};
    in.read(reinterpret_cast<char*>(cabecera), sizeof cabecera);
    if (!in || cabecera[1] != 'P' || cabecera[2] != 'N' || cabecera[3] != 'G') return {0, 0};
    auto numero = [&](int i) {
        return uint32_t(cabecera[i]) << 24 | uint32_t(cabecera[i + 1]) << 16 | uint32_t(cabecera[i + 2]) << 8 |
               uint32_t(cabecera[i + 3]);
    };
    return {numero(16), numero(20)};
}

std::string Contenido(const fs::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
    static char nombre[] = "price_variation_tests";
    static char* argv[] = {nombre, nullptr};
    int argc = 1;
    qthost::RunQtApplication(argc, argv, [&] {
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
        auto [ancho, alto] = MedidaPng(png);
        EXPECT_GE(ancho, 7440u / 15 - 20) << png;
        EXPECT_GE(alto, 7000u / 15) << png;
    }
    EXPECT_NE(Contenido(tab0), Contenido(tab1));
}

}  // namespace
}  // namespace vastrelo_test
