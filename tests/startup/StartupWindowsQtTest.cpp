// The progress sign and the timed message box drawn by the Qt host (offscreen).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "forms/Form.h"
#include "qt/QtHost.h"
#include "support/QtScreenshots.h"
#include "startup/ProgressSign.h"
#include "startup/TimedMessageBox.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

using test_support::PngSize;
using test_support::ReadPngSize;

class ScreenshotTest : public ::testing::Test {
protected:
    testing_support::TempDir dir{"var-shots"};
};

TEST_F(ScreenshotTest, ProgressSign) {
    const fs::path png = dir / "Lbf_CtrlDisplay.png";
    // Checked after the host has finished, because a fatal assertion inside the lambda would leave
    // only the lambda and not the test.
    bool saved = false;
    test_support::RunInQtHost([&] {
        Dll_Display cartel;
        cartel.CartelInicio("Conectando Base de Datos", true);
        bool cancelado = false;
        cartel.CartelMostrar(cancelado, vb::Variant("Iniciando Aplicacion"), vb::Variant("VARIACIONES"),
                             vb::Variant("Espere por favor"));
        // The picture has to be taken between CartelMostrar and CartelCerrar, while the sign still
        // has its window.
        saved = qthost::SaveFormScreenshot(*cartel.Ventana(), png.string());
        cartel.CartelCerrar();
    }, "VARIACIONES");
    ASSERT_TRUE(saved);
    const PngSize size = ReadPngSize(png);
    // At 15 twips a pixel, 7845 by 2790 twips make a picture of 523 by 186 pixels.
    EXPECT_EQ(size.width, 7845u / 15);
    EXPECT_EQ(size.height, 2790u / 15);
    // Three lines, the busy picture and the button: far from a blank picture.
    EXPECT_GT(fs::file_size(png), 3000u);
}

TEST_F(ScreenshotTest, TimedMessageBox) {
    const fs::path png = dir / "FrmMsgBox.png";
    bool saved = false;
    test_support::RunInQtHost([&] {
        FrmMsgBox caja;
        caja.Titulo = "ATENCION";
        caja.Mensaje = "Pulse grabar para aplicar los cambios";
        // All the icons are hidden first, so that only the one chosen for style 48 can appear in
        // the picture.
        for (forms::Image& img : caja.Image1) img.SetVisible(false);
        caja.Image1(ImagenDeEstilo(48)).SetVisible(true);
        saved = qthost::SaveFormScreenshot(caja, png.string());
        caja.Unload();
    }, "VARIACIONES");
    ASSERT_TRUE(saved);
    const PngSize size = ReadPngSize(png);
    // 6720 by 2010 twips at 15 a pixel give 448 by 134.
    EXPECT_EQ(size.width, 6720u / 15);
    EXPECT_EQ(size.height, 2010u / 15);
    EXPECT_GT(fs::file_size(png), 3000u);
}

TEST_F(ScreenshotTest, TimedBoxClosesByItselfUnderTheQtHost) {
    // Nobody presses a button here, so the flag can turn true only if the box ends by itself and
    // the call returns.
    bool returned = false;
    test_support::RunInQtHost([&] {
        MsgBoxTemporal("FINALIZADO", 0, "ATENCION", 1);
        returned = true;
    }, "VARIACIONES");
    EXPECT_TRUE(returned);
}

}  // namespace
