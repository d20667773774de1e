/*
 * Runs MsgBoxTemporal against a ScriptedHost, which supplies the clock and lets a handler act on
 * the box while it is modal. The fixture installs the host for the length of a test, so elapsed
 * time is read from host.TickCount() and not from the machine. With a positive wait the box closes
 * itself. With a wait of zero or less a handler registered through OnModal or OnModalOnce has to
 * press a key or the button.
 */
#include <gtest/gtest.h>

#include "forms/Form.h"
#include "forms/ScriptedHost.h"
#include "startup/TimedMessageBox.h"

namespace {

class MsgBoxTemporalTest : public ::testing::Test {
protected:
    forms::ScriptedHost host;
    forms::HostScope use{host};
};

TEST_F(MsgBoxTemporalTest, ClosesByItselfAfterTheWait) {
    for (int16_t espera : {2, 40}) {
        SCOPED_TRACE(espera);
        const std::int64_t inicio = host.TickCount();
        MsgBoxTemporal("FINALIZADO", 0, "ATENCION", espera);
        const std::int64_t transcurrido = host.TickCount() - inicio;
        // The wait is in seconds and the ticks in milliseconds, so a wait of 2 must take from 2000
        // to 2099 ticks.
        EXPECT_GE(transcurrido, espera * 1000);
        EXPECT_LT(transcurrido, espera * 1000 + 100);
    }
    EXPECT_TRUE(host.ModalShows().size() == 2u);
}

TEST_F(MsgBoxTemporalTest, WaitAcrossMidnight) {
    // Five seconds from 23:59:57 on 31 March end at 00:00:02 on 1 April, so a wait measured by
    // time of day alone would go wrong here.
    host.SetNow(vb::DateTime::fromParts(2026, 3, 31, 23, 59, 57));
    MsgBoxTemporal("x", 0, "t", 5);
    const vb::DateTime ahora = host.Now();
    EXPECT_EQ(ahora.day(), 1);
    EXPECT_EQ(ahora.month(), 4);
    EXPECT_EQ(ahora.hour(), 0);
    EXPECT_EQ(ahora.second(), 2);
}

TEST_F(MsgBoxTemporalTest, NoWaitKeepsTheBoxUntilTheButton) {
    for (int16_t espera : {0, -3}) {
        SCOPED_TRACE(espera);
        // Set inside the handler and tested after the call, because the checks in the handler
        // would pass unnoticed if the box never appeared.
        bool mostrada = false;
        host.OnModalOnce("FrmMsgBox", [&](forms::Form& f) {
            auto& caja = dynamic_cast<FrmMsgBox&>(f);
            mostrada = true;
            EXPECT_EQ(caja.Caption(), "ATENCION");
            EXPECT_EQ(caja.lblMensaje.Caption(), "Pulse grabar para aplicar los cambios");
            EXPECT_TRUE(caja.Visible());
            f.PressKey(forms::vbKeyReturn);  // the default button
        });
        const std::int64_t inicio = host.TickCount();
        MsgBoxTemporal("Pulse grabar para aplicar los cambios", 0, "ATENCION", espera);
        EXPECT_TRUE(mostrada);
        EXPECT_LT(host.TickCount() - inicio, 100);
    }
}

TEST_F(MsgBoxTemporalTest, StyleChoosesThePicture) {
    const struct {
        int16_t estilo;
        // The last row adds 4 to style 32 and still expects picture 2, while styles 0 and 1 both
        // fall to picture 4.
        int imagen;
    } rows[] = {{16, 0}, {64, 1}, {32, 2}, {48, 3}, {0, 4}, {1, 4}, {4 + 32, 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.estilo);
        EXPECT_EQ(ImagenDeEstilo(r.estilo), r.imagen);
        host.OnModalOnce("FrmMsgBox", [&](forms::Form& f) {
            auto& caja = dynamic_cast<FrmMsgBox&>(f);
            // Looks at all five pictures, so one left visible beside the right one also fails.
            for (int i = 0; i < 5; ++i) EXPECT_EQ(caja.Image1(i).Visible(), i == r.imagen) << i;
            caja.CmdAceptar.Click();
        });
        MsgBoxTemporal("m", r.estilo, "t", 0);
    }
}

TEST_F(MsgBoxTemporalTest, EachCallStartsAFreshBox) {
    std::string vistos;
    // OnModal serves both calls below, where OnModalOnce would serve a single showing.
    host.OnModal("FrmMsgBox", [&](forms::Form& f) {
        auto& caja = dynamic_cast<FrmMsgBox&>(f);
        // Picture 3 belongs to style 48, so the second box, with style 0, must record "-" and keep
        // nothing from the first.
        vistos += caja.Caption() + "|" + caja.lblMensaje.Caption() + "|" + (caja.Image1(3).Visible() ? "!" : "-") +
                  ";";
        caja.CmdAceptar.Click();
    });
    MsgBoxTemporal("uno", 48, "Primero", 0);
    MsgBoxTemporal("dos", 0, "Segundo", 0);
    EXPECT_EQ(vistos, "Primero|uno|!;Segundo|dos|-;");
}

// A window whose timer presses the box's button, as the operator would.
class Apurador : public forms::Form {
public:
    Apurador() : Form("Apurador") {
        // Timer1 is declared further down but is already bound here, since member initializers run
        // before the constructor body.
        Timer1.SetInterval(500);
        Timer1.OnTimer = [this] {
            ++disparos;
            // The cast gives null when the active form is not a message box, and the tick is then
            // only counted.
            if (auto* caja = dynamic_cast<FrmMsgBox*>(forms::Form::ActiveForm())) caja->CmdAceptar.Click();
        };
    }
    forms::Timer& Timer1 = New<forms::Timer>("Timer1");
    int disparos = 0;
};

TEST_F(MsgBoxTemporalTest, ButtonDuringTheWaitClosesAtOnceAndOtherTimersRun) {
    Apurador otra;
    otra.Load();
    const std::int64_t inicio = host.TickCount();
    MsgBoxTemporal("x", 64, "t", 10);
    // The first tick, at 500 ms, closes the box long before its 10 seconds, hence one firing and
    // under 1000 ms elapsed.
    EXPECT_EQ(otra.disparos, 1);
    EXPECT_LT(host.TickCount() - inicio, 1000);
    otra.Unload();
}

}  // namespace
