#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "articles/FrmArtAlta.h"
#include "support/QtScreenshots.h"
#include "suite/App.h"
#include "ArticlesFixture.h"

namespace fs = std::filesystem;

// The article window drawn by the Qt host; the picture is left as
// FrmArtAlta.png in the test's working folder.
TEST(FrmArtAltaPantalla, DrawsUnderTheQtHost) {
    // A database to read the settings from; the Qt host draws the window.
    articles_test::Fixture fx;
    const fs::path png = fs::current_path() / "FrmArtAlta.png";
    fs::remove(png);
    bool escrita = false;
    test_support::RunInQtHost([&] {
        FrmArtAlta& v = FrmArtAlta::Instancia();
        v.Show();
        v.Campo("Codigo").SetText("7790001000017");
        v.Campo("Descripcion").SetText("LECHE ENTERA 1 L");
        v.Campo("Precio").SetText("157.30");
        v.Campo("Costo").SetText("100");
        escrita = qthost::SaveFormScreenshot(v, png.string());
        v.Unload();
    });
    FrmArtAlta::LiberaInstancia();
    EXPECT_TRUE(escrita);
    EXPECT_GT(fs::file_size(png), 1000u);
}
