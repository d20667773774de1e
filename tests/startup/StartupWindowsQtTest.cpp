// The progress sign and the timed message box drawn by the Qt host (offscreen).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "forms/Form.h"
#include "qt/QtHost.h"
#include "startup/ProgressSign.h"
#include "startup/TimedMessageBox.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct PngSize {
    uint32_t width = 0, height = 0;
};

PngSize ReadPngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    auto be = [&](int at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    return {be(16), be(20)};
}

// Runs `body` inside the Qt application with the Qt host installed.
void WithQtHost(const std::function<void()>& body) {
    static char name[] = "startup_services_qt_test";
    char* argv[] = {name, nullptr};
    qthost::RunQtApplication(1, argv, body, "VARIACIONES");
}

class ScreenshotTest : public ::testing::Test {
protected:
    testing_support::TempDir dir{"var-shots"};
};

TEST_F(ScreenshotTest, ProgressSign) {
    const fs::path png = dir / "Lbf_CtrlDisplay.png";
    bool saved = false;
    WithQtHost([&] {
        Dll_Display cartel;
        cartel.CartelInicio("Conectando Base de Datos", true);
        bool cancelado = false;
        cartel.CartelMostrar(cancelado, vb::Variant("Iniciando Aplicacion"), vb::Variant("VARIACIONES"),
                             vb::Variant("Espere por favor"));
        saved = qthost::SaveFormScreenshot(*cartel.Ventana(), png.string());
        cartel.CartelCerrar();
    });
    ASSERT_TRUE(saved);
    const PngSize size = ReadPngSize(png);
    EXPECT_EQ(size.width, 7845u / 15);
    EXPECT_EQ(size.height, 2790u / 15);
    // Three lines, the busy picture and the button: far from a blank picture.
    EXPECT_GT(fs::file_size(png), 3000u);
}

TEST_F(ScreenshotTest, TimedMessageBox) {
    const fs::path png = dir / "FrmMsgBox.png";
    bool saved = false;
    WithQtHost([&] {
        FrmMsgBox caja;
        caja.Titulo = "ATENCION";
        caja.Mensaje = "Pulse grabar para aplicar los cambios";
        for (forms::Image& img : caja.Image1) img.SetVisible(false);
        caja.Image1(ImagenDeEstilo(48)).SetVisible(true);
        saved = qthost::SaveFormScreenshot(caja, png.string());
        caja.Unload();
    });
    ASSERT_TRUE(saved);
    const PngSize size = ReadPngSize(png);
    EXPECT_EQ(size.width, 6720u / 15);
    EXPECT_EQ(size.height, 2010u / 15);
    EXPECT_GT(fs::file_size(png), 3000u);
}

TEST_F(ScreenshotTest, TimedBoxClosesByItselfUnderTheQtHost) {
    bool returned = false;
    WithQtHost([&] {
        MsgBoxTemporal("FINALIZADO", 0, "ATENCION", 1);
        returned = true;
    });
    EXPECT_TRUE(returned);
}

}  // namespace
