#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "login/frmAcceso.h"
#include "qt/Screenshot.h"
#include "support/QtKeys.h"
#include "support/QtScreenshots.h"
#include "suite/App.h"
#include "testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The dialog drawn by the Qt host with two registered connections; the
// picture is left as frmAcceso.png in the test's working folder.
TEST(FrmAccesoPantalla, DrawsUnderTheQtHost) {
    testing_support::TempDir dir("frm-acceso-qt");
    suite::App::SetPath(dir.Path().string());
    suite::App::SetTitle("Variaciones de Precios");
    std::ofstream(dir / "BASES.TXT", std::ios::binary)
        << "OSTRANA / CENTRAL\\OSTRANA,ostrana,,,central\\ostrana:1500\r\nPRUEBA / LOCAL,prueba,,,local\r\n";

    const fs::path png = fs::current_path() / "frmAcceso.png";
    fs::remove(png);
    bool escrita = false;
    std::unique_ptr<frmAcceso> dialogo;
    test_support::RunInQtHost([&] {
        dialogo = std::make_unique<frmAcceso>();
        dialogo->Show();
        dialogo->TxtUserId.SetText("ADMIN");
        dialogo->TxtUserPassword.SetText("clave");
        dialogo->CboPlataformaDB.SetListIndex(0);
        escrita = qthost::SaveFormScreenshot(*dialogo, png.string());
        dialogo->Unload();
    });
    dialogo.reset();
    suite::App::Reset();

    ASSERT_TRUE(escrita);
    auto [ancho, alto] = test_support::ReadPngSize(png);
    EXPECT_EQ(ancho, 9000u / 15);
    EXPECT_EQ(alto, 5880u / 15);
}

// Every stop Tab reaches shows that it has the focus, the list of
// registered connections included (its chosen row alone barely changes).
TEST(FrmAccesoPantalla, EveryTabStopShowsItsFocus) {
    testing_support::TempDir dir("frm-acceso-foco");
    suite::App::SetPath(dir.Path().string());
    std::ofstream(dir / "BASES.TXT", std::ios::binary) << "OSTRANA / CENTRAL,ostrana,,,central\r\nPRUEBA / LOCAL,prueba,,,local\r\n";
    std::vector<std::string> paradas, marcas;
    test_support::RunInQtHost([&] {
        frmAcceso dialogo;
        dialogo.Show();
        for (const forms::Control* c : qthost::TabStops(dialogo)) paradas.push_back(c->Name());
        marcas = qthost::CheckFocusMarks(dialogo);
        dialogo.Unload();
    });
    suite::App::Reset();
    EXPECT_NE(std::find(paradas.begin(), paradas.end(), "lstBases"), paradas.end());
    EXPECT_EQ(marcas, std::vector<std::string>{});
}

// Shift+Tab out of an empty list of registered connections (every first
// start: no list file) leaves the database and server the caller put in the
// boxes; the Shift key alone reaches the list first.
TEST(FrmAccesoPantalla, ShiftTabFromAnEmptyConnectionListKeepsTheBoxes) {
    testing_support::TempDir dir("frm-acceso-vacia");
    suite::App::SetPath(dir.Path().string());
    bool enLista = false;
    std::string base, servidor, foco;
    test_support::RunInQtHost([&] {
        frmAcceso dialogo;
        dialogo.Load();
        dialogo.TxtDbName.SetText("ostrana");
        dialogo.TxtServidor.SetText("local");
        dialogo.Show();
        QCoreApplication::processEvents();
        dialogo.lstBases.SetFocus();
        QCoreApplication::processEvents();
        enLista = dialogo.ActiveControl() == &dialogo.lstBases && dialogo.lstBases.ListCount() == 0;
        QTest::keyClick(test_support::KeyTarget(dialogo), Qt::Key_Tab, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        if (forms::Control* c = dialogo.ActiveControl()) foco = c->Name();
        base = dialogo.TxtDbName.Text();
        servidor = dialogo.TxtServidor.Text();
        dialogo.Unload();
    });
    suite::App::Reset();
    ASSERT_TRUE(enLista);
    EXPECT_NE(foco, "lstBases");
    EXPECT_EQ(base, "ostrana");
    EXPECT_EQ(servidor, "local");
}

// A double click on the empty list of registered connections (every first
// start: no list file) copies nothing into the boxes and connects nothing;
// any message box that shows is answered and its text kept.
TEST(FrmAccesoPantalla, DoubleClickOnAnEmptyConnectionListDoesNothing) {
    testing_support::TempDir dir("frm-acceso-doble");
    suite::App::SetPath(dir.Path().string());
    std::vector<std::string> mensajes;
    bool vacia = false, visible = false, aceptar = true;
    std::string usuario, clave, base, servidor;
    test_support::RunInQtHost([&] {
        frmAcceso dialogo;
        dialogo.Load();
        dialogo.TxtUserId.SetText("ADMIN");
        dialogo.TxtUserPassword.SetText("clave");
        dialogo.TxtDbName.SetText("ostrana");
        dialogo.TxtServidor.SetText("local");
        dialogo.Show();
        QCoreApplication::processEvents();
        QTimer respuestas;
        QObject::connect(&respuestas, &QTimer::timeout, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || !caja->isVisible()) return;
            mensajes.push_back(caja->text().toStdString());
            caja->buttons().front()->click();
        });
        respuestas.start(5);
        auto* lista = qobject_cast<QListWidget*>(test_support::WidgetOf(dialogo.lstBases));
        vacia = lista && lista->count() == 0 && dialogo.lstBases.ListIndex() == -1;
        if (lista) {
            const QPoint centro = lista->viewport()->rect().center();
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro);
        }
        QCoreApplication::processEvents();
        respuestas.stop();
        visible = dialogo.Visible();
        aceptar = dialogo.Aceptar;
        usuario = dialogo.TxtUserId.Text();
        clave = dialogo.TxtUserPassword.Text();
        base = dialogo.TxtDbName.Text();
        servidor = dialogo.TxtServidor.Text();
        dialogo.Unload();
    });
    suite::App::Reset();
    ASSERT_TRUE(vacia);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(aceptar);
    EXPECT_EQ(usuario, "ADMIN");
    EXPECT_EQ(clave, "clave");
    EXPECT_EQ(base, "ostrana");
    EXPECT_EQ(servidor, "local");
    EXPECT_EQ(mensajes, std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir / "BASES.TXT"));
}

}  // namespace
