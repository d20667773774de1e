/*
 * Drives the progress sign through a scripted host that stands in for the screen, the clock and
 * the event loop. CartelInicio opens the window, CartelMostrar changes its lines and reports
 * whether Cancel was pressed, and CartelCerrar removes it, after which Ventana() is null. The
 * tests also cover calls made out of that order.
 */
#include <gtest/gtest.h>

#include "forms/ScriptedHost.h"
#include "runtime/Variant.h"
#include "startup/ProgressSign.h"
#include "startup/StockPictures.h"

namespace {

class CartelTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the sign goes first while the host and its scope
    // still exist. Moving cartel above them would break that.
    forms::ScriptedHost host;
    forms::HostScope use{host};
    Dll_Display cartel;
};

TEST_F(CartelTest, StartShowsTheSignModelessCentredAndSeeThrough) {
    host.SetScreenSize(19200, 10800);
    cartel.CartelInicio("Conectando Base de Datos", false);
    Lbf_CtrlDisplay* w = cartel.Ventana();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_TRUE(host.ModalShows().empty());
    EXPECT_EQ(w->Caption(), "Conectando Base de Datos");
    EXPECT_EQ(w->BorderStyle(), forms::vbBSNone);
    EXPECT_FALSE(w->ShowInTaskbar());
    EXPECT_EQ(w->Opacity(), 200);
    // Centring uses whole-number division: 19200 - 7845 is 11355, and half of it is 5677.
    EXPECT_EQ(w->Left(), (19200 - 7845) / 2);
    EXPECT_EQ(w->Top(), (10800 - 2790) / 2);
    EXPECT_FALSE(w->CmdDisplayCancelar.Visible());
    EXPECT_EQ(w->CmdDisplayCancelar.Caption(), "&Cancelar");
    EXPECT_EQ(w->Image1.Picture(), w->ImageList1.Item(1).Picture);
}

// An omitted line keeps its text while a Null clears it, so nullopt and Null must not be treated
// alike. A number is shown as its text.
TEST_F(CartelTest, LinesGivenChangeOthersKeepTheirText) {
    cartel.CartelInicio("T", false);
    // Starts as true to show that CartelMostrar writes the flag even when nothing was cancelled.
    bool cancelado = true;
    cartel.CartelMostrar(cancelado, vb::Variant("Iniciando Aplicacion"), vb::Variant("VARIACIONES"),
                         vb::Variant("Espere por favor"));
    EXPECT_FALSE(cancelado);
    cartel.CartelMostrar(cancelado, std::nullopt, vb::Variant(int32_t{42}));
    Lbf_CtrlDisplay& w = *cartel.Ventana();
    EXPECT_EQ(w.LblCtrol(0).Caption(), "Iniciando Aplicacion");
    EXPECT_EQ(w.LblCtrol(1).Caption(), "42");
    EXPECT_EQ(w.LblCtrol(2).Caption(), "Espere por favor");
    cartel.CartelMostrar(cancelado, vb::Variant(vb::Null));
    EXPECT_EQ(w.LblCtrol(0).Caption(), "");
    EXPECT_EQ(w.LblCtrol(1).Caption(), "42");
}

TEST_F(CartelTest, EachShowLetsEventsRunOnce) {
    cartel.CartelInicio("T", false);
    // The count is taken after CartelInicio, so events run while opening do not enter the
    // comparison.
    const int antes = host.DoEventsCount();
    bool cancelado = false;
    cartel.CartelMostrar(cancelado, vb::Variant("x"));
    EXPECT_EQ(host.DoEventsCount(), antes + 1);
}

// One click has to be reported by every later call, since a caller's loop may look at the flag
// more than once. Closing and starting again resets it.
TEST_F(CartelTest, CancelIsReportedUntilTheSignCloses) {
    cartel.CartelInicio("Procesando", true);
    ASSERT_TRUE(cartel.Ventana()->CmdDisplayCancelar.Visible());
    bool cancelado = true;
    cartel.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);

    cartel.Ventana()->CmdDisplayCancelar.Click();
    for (int i = 0; i < 3; ++i) {
        cartel.CartelMostrar(cancelado, vb::Variant(std::to_string(i)));
        EXPECT_TRUE(cancelado);
    }
    cartel.CartelCerrar();
    EXPECT_EQ(cartel.Ventana(), nullptr);
    cartel.CartelInicio("Procesando", true);
    cartel.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
}

TEST_F(CartelTest, ClosingASignThatIsNotOpenShowsNothing) {
    EXPECT_NO_THROW(cartel.CartelCerrar());
    EXPECT_NO_THROW(cartel.CartelCerrar());
    EXPECT_EQ(cartel.Ventana(), nullptr);
    cartel.CartelInicio("T", false);
    cartel.CartelCerrar();
    EXPECT_NO_THROW(cartel.CartelCerrar());
    EXPECT_EQ(forms::Form::ActiveForm(), nullptr);
}

// CartelMostrar creates the window when none is open but does not show it; that remains the task
// of CartelInicio.
TEST_F(CartelTest, ShowWithoutStartLoadsAHiddenWindow) {
    bool cancelado = true;
    cartel.CartelMostrar(cancelado, vb::Variant("x"));
    ASSERT_NE(cartel.Ventana(), nullptr);
    EXPECT_TRUE(cartel.Ventana()->IsLoaded());
    EXPECT_FALSE(cartel.Ventana()->Visible());
    EXPECT_FALSE(cancelado);
}

// The picture changes every 100 units of host time, and Contador is the index of the frame to
// come. After the first tick frame 0 is shown and Contador is 1; 1100 more make 11 further ticks,
// so frame 11 is shown and Contador has wrapped to 0.
TEST_F(CartelTest, AnimationRunsThroughTheTwelveFrames) {
    const auto cuadros = startup_pictures::BusyFrames();
    ASSERT_EQ(cuadros.size(), 12u);
    EXPECT_NE(cuadros[0], cuadros[1]);
    cartel.CartelInicio("T", false);
    Lbf_CtrlDisplay& w = *cartel.Ventana();
    EXPECT_EQ(w.Contador(), 0);
    host.Advance(100);
    EXPECT_EQ(w.Contador(), 1);
    EXPECT_EQ(w.Image1.Picture(), cuadros[0]);
    host.Advance(1100);
    EXPECT_EQ(w.Contador(), 0);
    EXPECT_EQ(w.Image1.Picture(), cuadros[11]);
    host.Advance(100);
    EXPECT_EQ(w.Contador(), 1);
    EXPECT_EQ(w.Image1.Picture(), cuadros[0]);
    // A new sign starts again from the first frame.
    cartel.CartelCerrar();
    cartel.CartelInicio("T", false);
    EXPECT_EQ(cartel.Ventana()->Contador(), 0);
}

TEST_F(CartelTest, AlwaysVisibleSetsTheTopmostState) {
    cartel.CartelInicio("T", false);
    cartel.SetSiempre_Visible(true);
    EXPECT_TRUE(cartel.Ventana()->AlwaysOnTop());
    cartel.SetSiempre_Visible(false);
    EXPECT_FALSE(cartel.Ventana()->AlwaysOnTop());
}

}  // namespace
