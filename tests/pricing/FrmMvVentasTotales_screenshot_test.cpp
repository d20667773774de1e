// The totals window drawn by the Qt host, with figures as a totalisation
// leaves them; the picture is left as FrmMvVentasTotales.png in the test's
// working folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "pricing/FrmMvVentasTotales.h"
#include "support/QtScreenshots.h"

namespace {

TEST(FrmMvVentasTotalesPantalla, DrawsUnderTheQtHost) {
    const std::filesystem::path png = std::filesystem::current_path() / "FrmMvVentasTotales.png";
    std::filesystem::remove(png);
    bool escrita = false;
    bool oculto = true;
    std::unique_ptr<FrmMvVentasTotales> ventana;
    test_support::RunInQtHost([&] {
        ventana = std::make_unique<FrmMvVentasTotales>();
        ventana->Show();
        ventana->TxtTot_Debitos.SetText("466.80");
        ventana->TxtTot_Descuentos.SetText("0");
        oculto = !ventana->Frame2.IsEffectivelyVisible() && !ventana->ChkNoPasarACosto.IsEffectivelyVisible();
        escrita = qthost::SaveFormScreenshot(*ventana, png.string());
        ventana->Unload();
    });
    ventana.reset();
    EXPECT_TRUE(escrita);
    EXPECT_TRUE(oculto);
    EXPECT_TRUE(std::filesystem::exists(png));
}

}  // namespace
