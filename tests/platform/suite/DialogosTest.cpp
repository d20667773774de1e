/*
 * Checks the message boxes, input prompts, file dialogs and program launches of the suite against
 * a scripted host that stands in for the desktop. A test queues answers with AnswerNext, InputNext
 * or FileNext, calls a service through gUtil or gEquipo, then reads what the host recorded in
 * Messages, Inputs, Dialogs or Opened. Answers have to be queued before the call that consumes
 * them. The fixture releases the suite and resets App after a test, because both are shared state
 * that would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TempFolder.h"
#include "forms/ScriptedHost.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Locale.h"
#include "suite/Suite.h"

namespace suite {
namespace {

class SuiteDialogosTest : public ::testing::Test {
protected:
    void TearDown() override {
        ReleaseSuite();
        App::Reset();
    }
    // Declared before the scope that refers to it: members are destroyed in reverse order, so the
    // scope ends while the host still exists. TearDown runs before both, so the suite is released
    // with the host in place.
    forms::ScriptedHost host;
    forms::HostScope use{host};
};

TEST_F(SuiteDialogosTest, MuestraErrorShowsNumberDescriptionAndRoutineAndReturnsTheAnswer) {
    host.AnswerNext(forms::vbRetry);
    vb::RuntimeError error(13, "No coinciden los tipos", "Variaciones");
    EXPECT_EQ(gUtil().MuestraError(error, ClsUtilidades::kBotonesError, "ProcesoPirncipal"), forms::vbRetry);
    ASSERT_EQ(host.Messages().size(), 1u);
    const auto& m = host.Messages()[0];
    EXPECT_EQ(m.prompt, "Ha ocurrido el Siguiente Error (13) No coinciden los tipos\r\n\r\nRutina: ProcesoPirncipal");
    EXPECT_EQ(m.title, "Variaciones - Aviso al operador");
    EXPECT_EQ(m.buttons, forms::vbAbortRetryIgnore + forms::vbCritical);
}

TEST_F(SuiteDialogosTest, MuestraErrorWithoutSourceTitlesWithTheProgramAndNumberZeroShowsNothing) {
    App::SetTitle("Variaciones de Precios");
    host.AnswerNext(forms::vbCancel);
    // With no source in the error the title falls back to the one set in App, and with no routine
    // the prompt ends after the description, without the Rutina part.
    EXPECT_EQ(gUtil().MuestraError(vb::RuntimeError(-2147467259, "Fallo"), forms::vbRetryCancel), forms::vbCancel);
    EXPECT_EQ(host.Messages().back().title, "Variaciones de Precios - Aviso al operador");
    EXPECT_EQ(host.Messages().back().prompt, "Ha ocurrido el Siguiente Error (-2147467259) Fallo");
    // Number 0 counts as no error: the call returns 0 without a box, so no answer is queued for it
    // and the message count stays at 1.
    EXPECT_EQ(gUtil().MuestraError(vb::RuntimeError(0)), 0);
    EXPECT_EQ(host.Messages().size(), 1u);
}

TEST_F(SuiteDialogosTest, AnswersDriveTheRetryIgnoreLeaveProtocol) {
    // Step 1 fails twice (retry, then ignore); step 2 fails and is left (abort).
    host.AnswerNext(forms::vbRetry);
    host.AnswerNext(forms::vbIgnore);
    host.AnswerNext(forms::vbAbort);
    // The handler runs for a failed step, and the button it returns steers ErrorSteps: retry runs
    // the same step again, ignore goes on to the next one, abort leaves the rest.
    vb::ErrorSteps steps("Rutina", [](const vb::RuntimeError& e, const std::string& r) {
        return gUtil().MuestraError(e, ClsUtilidades::kBotonesError, r);
    });
    int attempts1 = 0, attempts2 = 0, step3 = 0;
    steps.run([&] { ++attempts1; vb::Raise(11); });
    steps.run([&] { ++attempts2; vb::Raise(6); });
    // After the abort, run returns without calling its body, which is why step3 stays 0.
    steps.run([&] { ++step3; });
    EXPECT_EQ(attempts1, 2);
    EXPECT_EQ(attempts2, 1);
    EXPECT_EQ(step3, 0);
    EXPECT_TRUE(steps.left());
    EXPECT_EQ(host.Messages().size(), 3u);
}

TEST_F(SuiteDialogosTest, PideFechaAsksUntilADateOrNothing) {
    vb::ScopedLocale use(vb::Locale::esAR());
    // February has no 31st, so this input costs one message and a second prompt. The next one
    // reads day first under esAR and comes back padded, 5/3/2024 as 05/03/2024.
    host.InputNext(std::string("31/02/2024"));
    host.InputNext(std::string("5/3/2024"));
    std::string fecha = "01/01/2020";
    EXPECT_EQ(gUtil().PideFecha(fecha), "05/03/2024");
    EXPECT_EQ(fecha, "05/03/2024");
    ASSERT_EQ(host.Inputs().size(), 2u);
    EXPECT_EQ(host.Inputs()[0].defaultText, "01/01/2020");
    EXPECT_EQ(host.Messages().size(), 1u);

    // An input of nullopt acts as a cancelled prompt: the result is empty, but the caller's
    // variable keeps its last date.
    host.InputNext(std::nullopt);
    EXPECT_EQ(gUtil().PideFecha(fecha), "");
    EXPECT_EQ(fecha, "05/03/2024");
}

TEST_F(SuiteDialogosTest, DialogoArchivoReportsChoiceAndCancel) {
    ClsDialogoArchivo dlg;
    dlg.FiltroArchivos = "Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico";
    dlg.TituloDialogo = "Buscar Archivos";
    host.FileNext(std::string("/fotos/a.jpg"));
    dlg.MuestraAbrir();
    EXPECT_FALSE(dlg.DialogoCancelado);
    EXPECT_EQ(dlg.NombreArchivo, "/fotos/a.jpg");
    EXPECT_EQ(host.Dialogs().back().options.Title, "Buscar Archivos");
    EXPECT_EQ(host.Dialogs().back().options.Filter, dlg.FiltroArchivos);
    // No file is queued for this second call, which counts as a cancel. The name from the first
    // call must be cleared, or a caller could take it for a new choice.
    dlg.MuestraAbrir();
    EXPECT_TRUE(dlg.DialogoCancelado);
    EXPECT_EQ(dlg.NombreArchivo, "");
}

TEST_F(SuiteDialogosTest, EjecutaArchivoOpensAddressesAndDocumentsThroughTheHost) {
    testing::TempFolder dir;
    dir.write("informe con blancos.txt", "x");
    EXPECT_EQ(gEquipo().EjecutaArchivo(nullptr, "open", "https://example.com/buscar?q=a+b"), ClsEquipo::kAbierto);
    // The quotes around the path are removed before it reaches the host, and the 6 yields the
    // minimized flag checked below.
    EXPECT_EQ(gEquipo().EjecutaArchivo(nullptr, "", "\"" + dir.file("informe con blancos.txt") + "\"", "", "", 6),
              ClsEquipo::kAbierto);
    // A bare file name is looked up in the folder given as the last argument.
    EXPECT_EQ(gEquipo().EjecutaArchivo(nullptr, "open", "informe con blancos.txt", "", dir.path()),
              ClsEquipo::kAbierto);
    EXPECT_EQ(gEquipo().EjecutaArchivo(nullptr, "open", dir.file("falta.txt")), ClsEquipo::kArchivoNoEncontrado);
    EXPECT_EQ(gEquipo().EjecutaArchivo(nullptr, "open", "ftp://example.com/x"), ClsEquipo::kArchivoNoEncontrado);
    ASSERT_EQ(host.Opened().size(), 3u);
    EXPECT_EQ(host.Opened()[0].target, "https://example.com/buscar?q=a+b");
    EXPECT_EQ(host.Opened()[1].target, dir.file("informe con blancos.txt"));
    EXPECT_TRUE(host.Opened()[1].minimized);
}

TEST_F(SuiteDialogosTest, EjecutaArchivoStartsAProgramWithAnArgumentListNotAShell) {
    testing::TempFolder dir;
    // The script writes under a temporary name and renames it last, so the wait below cannot see a
    // half-written salida.txt.
    dir.write("prog.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"$2\" > salida.tmp\nmv salida.tmp salida.txt\n");
    ::chmod(dir.file("prog.sh").c_str(), 0755);
    // A shell would run the "; touch" part and split at the blanks.
    EXPECT_EQ(gEquipo().EjecutaArchivo(nullptr, "open", dir.file("prog.sh"), "uno \"dos; touch pwned\"", dir.path()),
              ClsEquipo::kAbierto);
    // The program may still be running when the call returns, so the test polls for its result,
    // for 6000 waits of 10 ms, or about a minute, at most.
    for (int i = 0; i < 6000 && !std::filesystem::exists(dir.file("salida.txt")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(dir.read("salida.txt"), "2\nuno\ndos; touch pwned\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
    EXPECT_TRUE(host.Opened().empty());
}

TEST_F(SuiteDialogosTest, WorkstationNamesAndAWritableFolder) {
    testing::TempFolder dir;
    App::SetPath(dir.path());
    EXPECT_FALSE(gEquipo().NombreEquipo().empty());
    EXPECT_FALSE(gEquipo().UsuarioEquipo().empty());
    EXPECT_EQ(gEquipo().CarpetaPredeterminada(), dir.path());
}

}  // namespace
}  // namespace suite
