/*
 * Draws the dialog in a running Qt application, saves it as a PNG and checks the picture's pixel
 * size from the file's own header. The folder, application path and BASES.TXT come first, so that
 * they are in place when the callback creates the form. The callback only records whether the save
 * worked; the checks wait until the form is gone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "database/frmAcceso.h"
#include "qt/QtHost.h"
#include "suite/App.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Width and height from a PNG file's header; 0 x 0 when it is no PNG.
std::pair<uint32_t, uint32_t> MedidaPng(const fs::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    unsigned char cabecera[24] = {};
    in.read(reinterpret_cast<char*>(cabecera), sizeof cabecera);
    // A file shorter than 24 bytes, or one that did not open, leaves the stream failed and also
    // gives 0 x 0.
    if (!in || cabecera[1] != 'P' || cabecera[2] != 'N' || cabecera[3] != 'G') return {0, 0};
    // PNG stores its numbers high byte first: bytes 0, 0, 2, 88 give 2 * 256 + 88 = 600.
    auto numero = [&](int i) {
        return uint32_t(cabecera[i]) << 24 | uint32_t(cabecera[i + 1]) << 16 | uint32_t(cabecera[i + 2]) << 8 |
               uint32_t(cabecera[i + 3]);
    };
    return {numero(16), numero(20)};
}

// The dialog drawn by the Qt host with two registered connections; the
// picture is left as frmAcceso.png in the test's working folder.
TEST(FrmAccesoPantalla, DrawsUnderTheQtHost) {
    testing_support::TempDir dir("frm-acceso-qt");
    suite::App::SetPath(dir.Path().string());
    suite::App::SetTitle("Variaciones de Precios");
    std::ofstream(dir / "BASES.TXT", std::ios::binary)
        << "OSTRANA / CENTRAL\\OSTRANA,ostrana,,,central\\ostrana:1500\r\nPRUEBA / LOCAL,prueba,,,local\r\n";

    const fs::path png = fs::current_path() / "frmAcceso.png";
    // Without this, a picture left by an earlier run could be measured instead.
    fs::remove(png);
    bool escrita = false;
    std::unique_ptr<frmAcceso> dialogo;
    static char nombre[] = "frm_acceso_screenshot_test";
    static char* argv[] = {nombre, nullptr};
    int argc = 1;
    qthost::RunQtApplication(argc, argv, [&] {
        dialogo = std::make_unique<frmAcceso>();
        dialogo->Show();
        dialogo->TxtUserId.SetText("ADMIN");
        dialogo->TxtUserPassword.SetText("clave");
        dialogo->CboPlataformaDB.SetListIndex(0);
        escrita = qthost::SaveFormScreenshot(*dialogo, png.string());
        dialogo->Unload();
    });
    dialogo.reset();
    // Runs before ASSERT_TRUE, which would leave the test early and skip it.
    suite::App::Reset();

    ASSERT_TRUE(escrita);
    auto [ancho, alto] = MedidaPng(png);
    EXPECT_EQ(ancho, 9000u / 15);
    EXPECT_EQ(alto, 5880u / 15);
}

}  // namespace
