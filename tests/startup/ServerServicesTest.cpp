/*
 * Checks three startup services: the date taken as the server's, the progress bar drawn into a
 * picture box, and the opening of documents and addresses. The date tests run against the
 * fixture's database, where a planted fault makes the service fall back on a stored date or the
 * workstation clock, as the global gUtilizarFechaDia decides. The drawing and opening tests need
 * only a scripted host. They read back what was recorded, draw commands from the picture box and
 * opened targets from the host, so nothing reaches a real screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "forms/Form.h"
#include "services_fixture.h"
#include "startup/Configuration.h"
#include "startup/ServerServices.h"

namespace {

using ServicesFixture = services_test::Fixture;

// A serial counts days, so 86400 turns it into seconds: 0.5 becomes 43200.
double Segundos(const vb::DateTime& t) { return t.serial() * 86400.0; }

class FechaServidorTest : public ::testing::Test {
protected:
    // The flag is a global, so a value left set here would reach the next test.
    void TearDown() override { gUtilizarFechaDia = false; }
    ServicesFixture f{vb::Locale::esAR()};
};

TEST_F(FechaServidorTest, ServerClockInWholeSeconds) {
    const vb::DateTime antes = vb::DateTime::now();
    const vb::DateTime fecha = FechaServidor();
    const vb::DateTime despues = vb::DateTime::now();
    EXPECT_DOUBLE_EQ(std::round(Segundos(fecha)), Segundos(fecha));
    // The result holds whole seconds, so it may fall a fraction short of a clock reading; one
    // second of slack on either side absorbs that.
    EXPECT_GE(Segundos(fecha), Segundos(antes) - 1);
    EXPECT_LE(Segundos(fecha), Segundos(despues) + 1);
    EXPECT_TRUE(f.host.Messages().empty());
}

TEST_F(FechaServidorTest, WithoutAnAnswerTheOperatingDateOrTheWorkstationClock) {
    // The fallback must equal this value exactly, so it is read from the host's clock and not from
    // the real one.
    const vb::DateTime reloj = f.host.Now();
    const struct {
        bool usaFechaDia;
        const char* hasta;  // nullptr: no such setting
        vb::DateTime esperada;
    } rows[] = {
        {true, "20/11/2025", vb::DateTime::fromParts(2025, 11, 20)},
        {true, "", reloj},
        {true, "no es fecha", reloj},
        {true, nullptr, reloj},
        {false, "20/11/2025", reloj},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.hasta ? r.hasta : "<none>") + (r.usaFechaDia ? " on" : " off"));
        // The rows share one database. Without this the date stored for an earlier row would still
        // be found by the row that has no setting.
        f.Main().Execute("DELETE FROM TA_CONFIGURACION");
        if (r.hasta)
            f.Main().Execute(std::string("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                                         "('DATOS', 'FECHAOPERHASTA', '") + r.hasta + "')");
        gUtilizarFechaDia = r.usaFechaDia;
        // The server refuses the date query; the database class reports it.
        f.faults->RefuseAtCall(1, 208);
        EXPECT_EQ(FechaServidor(), r.esperada);
    }
}

class Cuadro : public forms::Form {
public:
    Cuadro() : Form("frmCuadro") {
        picProgreso.SetBorderStyle(0);
        picProgreso.Move(0, 0, 6000, 480);
    }
    // Members are initialised before the constructor body runs, so the body can already size this
    // box although it is declared below.
    forms::PictureBox& picProgreso = New<forms::PictureBox>("picProgreso");
};

class DibujaProgresoTest : public ::testing::Test {
protected:
    forms::ScriptedHost host;  // 120 twips a character, 240 a line
    forms::HostScope use{host};
    // Built after the host and its scope and destroyed before them, because members follow
    // declaration order.
    Cuadro v;
    forms::PictureBox& p = v.picProgreso;
};

TEST_F(DibujaProgresoTest, CaptionCentredAndBarWithTheInvertingPen) {
    p.SetForeColor(forms::vbBlack);
    DibujaProgreso(p, vb::Variant(45.6), 255, "Leyendo 10 de 20");
    EXPECT_TRUE(p.AutoRedraw());
    // The box is left with a horizontal scale of 100, while the recorded coordinates below are in
    // twips.
    EXPECT_DOUBLE_EQ(p.ScaleWidth(), 100);
    const auto& c = p.Commands();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].kind, forms::DrawCommand::Kind::Text);
    EXPECT_EQ(c[0].text, "Leyendo 10 de 20 46%");
    // The caption has 20 characters of 120 twips, 2400 in all, so it starts at 1800; one line of
    // 240 in a height of 480 starts at 120.
    EXPECT_DOUBLE_EQ(c[0].x1, (6000 - 20 * 120) / 2.0);
    EXPECT_DOUBLE_EQ(c[0].y1, (480 - 240) / 2.0);
    EXPECT_EQ(c[0].color, forms::vbBlack);
    EXPECT_EQ(c[1].kind, forms::DrawCommand::Kind::Box);
    EXPECT_TRUE(c[1].filled);
    EXPECT_EQ(c[1].color, 255);
    // This pen inverts what lies beneath it: white turns into the bar's colour and black into its
    // opposite, so the caption stays readable under the bar. The text must therefore be drawn
    // first.
    EXPECT_EQ(c[1].drawMode, forms::vbNotXorPen);
    EXPECT_DOUBLE_EQ(c[1].x1, 0);
    EXPECT_DOUBLE_EQ(c[1].y1, 0);
    // The bar keeps the fraction that the caption rounds away: 45.6 reads as 46% but gives 2736
    // twips, not 2760.
    EXPECT_DOUBLE_EQ(c[1].x2, 6000 * 0.456);
    EXPECT_DOUBLE_EQ(c[1].y2, 480);
}

TEST_F(DibujaProgresoTest, ZeroHasNoNumberAndEachCallStartsAfresh) {
    DibujaProgreso(p, vb::Variant(30), 255, "x");
    DibujaProgreso(p, vb::Variant(0), 255, "Leyendo");
    const auto& c = p.Commands();
    // Two calls, yet only one caption and one bar: the second call discards the drawing of the
    // first.
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].text, "Leyendo %");
    EXPECT_DOUBLE_EQ(c[1].x2, 0);
}

TEST_F(DibujaProgresoTest, MoreThanAHundredReachesPastTheBox) {
    DibujaProgreso(p, vb::Variant(150), 255, "x");
    EXPECT_EQ(p.Commands()[0].text, "x 150%");
    EXPECT_GE(p.Commands()[1].x2, 6000);
}

TEST(AbrirArchivoTest, DocumentsAndAddressesOpenThroughTheDesktop) {
    forms::ScriptedHost host;
    forms::HostScope use(host);
    testing_support::TempDir dir;
    const std::string conBlanco = (dir / "manual de uso.pdf").string();
    std::ofstream(conBlanco) << "%PDF";
    AbrirArchivo(conBlanco, false);
    AbrirArchivo("http://www.ostrana.com.ar", true);
    // This file was never created, so the call adds nothing and three calls leave two entries.
    AbrirArchivo((dir / "falta.pdf").string(), false);
    ASSERT_EQ(host.Opened().size(), 2u);
    EXPECT_EQ(host.Opened()[0].target, conBlanco);
    EXPECT_FALSE(host.Opened()[0].minimized);
    EXPECT_EQ(host.Opened()[1].target, "http://www.ostrana.com.ar");
    EXPECT_TRUE(host.Opened()[1].minimized);
}

}  // namespace
