// The scripted host: message answers and their log, input and file dialogs,
// document opening, the end of the program, the fake clock and the guards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "forms/Host.h"
#include "forms/ScriptedHost.h"

using namespace forms;

namespace {

// Checks the host that stands in for the operator and the system: scripted answers go in, the code
// under test calls MsgBox, InputBox or Host(), and the host records each request for later
// comparison. HostScope makes the fixture's host the current one, which the free functions and
// guards rely on. Time, text sizes and the end of the program are simulated too, so results do not
// depend on the machine.
class Scripted : public ::testing::Test {
protected:
    ScriptedHost host;
    HostScope use{host};
};

// In the first row the title rules out the newer rule, so the older one answers No. In the second
// both fit and the newer one wins with Yes. The next two match no rule and use up the queue in
// order, Retry then Cancel. The remaining rows find it empty and get the box's default button.
TEST_F(Scripted, AnswersComeFromRulesThenTheQueueThenTheDefault) {
    host.AnswerWhen("Desea informar", vbNo);
    host.AnswerWhen("Desea", vbYes, "Confirmación");  // newer and narrower by title
    host.AnswerNext(vbRetry);
    host.AnswerNext(vbCancel);
    const struct {
        const char* prompt;
        int buttons;
        const char* title;
        int answer;
    } rows[] = {
        {"Desea informar el articulo", vbYesNo + vbQuestion, "Atención!", vbNo},
        {"Desea informar el articulo", vbYesNo + vbQuestion, "Confirmación", vbYes},
        {"Ha ocurrido el Siguiente Error (5)", vbAbortRetryIgnore + vbCritical, "Error", vbRetry},
        {"Pulse Aceptar para comenzar", vbOKCancel, "Política", vbCancel},
        {"FINALIZADO", vbOKOnly, "ATENCION", vbOK},                        // default button
        {"Sobrescribir?", vbYesNo + vbDefaultButton2, "Aviso", vbNo},       // second button
        {"Error", vbAbortRetryIgnore + vbDefaultButton3, "", vbIgnore},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.prompt);
        EXPECT_EQ(MsgBox(r.prompt, r.buttons, r.title), r.answer);
    }
    ASSERT_EQ(host.Messages().size(), 7u);
    const auto& m = host.Messages()[2];
    EXPECT_EQ(m.prompt, "Ha ocurrido el Siguiente Error (5)");
    EXPECT_EQ(m.title, "Error");
    EXPECT_EQ(m.buttons, vbAbortRetryIgnore + vbCritical);
    EXPECT_EQ(m.answer, vbRetry);

    // Replaces the box's own default: Yes is the first button here, yet the answer is No.
    host.SetDefaultAnswer(vbNo);
    EXPECT_EQ(MsgBox("¿Seguro?", vbYesNo), vbNo);
    EXPECT_EQ(MsgBox("Listo", vbOKOnly), vbOK);  // a default the box lacks gives its own
}

TEST_F(Scripted, ScriptMistakesAreReported) {
    host.AnswerNext(vbYes);
    // A queued answer must be one of the buttons the box offers; Yes to a box with just OK is an
    // error in the script.
    EXPECT_THROW(MsgBox("Terminado", vbOKOnly, "Aviso"), std::logic_error);
    host.FailOnUnexpectedMessage(true);
    EXPECT_THROW(MsgBox("Inesperado", vbOKOnly, "Aviso"), std::logic_error);
}

TEST_F(Scripted, InputAndFileDialogsTakeQueuedAnswers) {
    host.InputNext("2,5");
    // An empty optional plays the operator cancelling, which callers can tell apart from an empty
    // text.
    host.InputNext(std::nullopt);
    EXPECT_EQ(InputBox("Ingrese la Cantidad del Articulo...", "Carga de Datos", "1"), "2,5");
    EXPECT_EQ(InputBox("Ingrese la Cantidad del Articulo...", "Carga de Datos", "1"), std::nullopt);
    // With the queue empty, the default text comes back as if accepted unchanged.
    EXPECT_EQ(InputBox("Otra", "", "7"), "7");
    ASSERT_EQ(host.Inputs().size(), 3u);
    EXPECT_EQ(host.Inputs()[0].title, "Carga de Datos");
    EXPECT_EQ(host.Inputs()[0].defaultText, "1");

    FileDialogOptions o;
    o.Title = "Seleccione una imagen";
    o.Filter = "Imagenes|*.jpg;*.png";
    EXPECT_EQ(Host().OpenFileDialog(o), std::nullopt);
    host.FileNext("/tmp/foto.jpg");
    EXPECT_EQ(Host().OpenFileDialog(o), "/tmp/foto.jpg");
    // The second request is at position 1: the dialog that got no file was recorded as well.
    EXPECT_EQ(host.Dialogs().at(1).options.Filter, "Imagenes|*.jpg;*.png");
}

TEST_F(Scripted, OnlyWebAddressesAndExistingFilesAreOpened) {
    auto dir = std::filesystem::temp_directory_path() / "var_forms_open";
    std::filesystem::create_directories(dir);
    auto file = dir / "lista de precios.txt";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // rows are tried.
    std::ofstream(file) << "x";

    // A web address needs http or https in either case, a host and no spaces. Anything else must
    // be an existing file, whose path may hold spaces; a folder does not count.
    const struct {
        std::string target;
        bool opened;
    } rows[] = {
        {"https://www.ostrana.com.ar", true},
        {"HTTP://ostrana.com.ar/ayuda?x=1", true},
        {file.string(), true},
        {"http://", false},
        {"https://host/a b", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://ostrana.com.ar", false},
        {(dir / "no-existe.pdf").string(), false},
        {dir.string(), false},  // a folder
        {"-rf", false},
        {"calc.exe & del *.*", false},
        {"", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.target);
        EXPECT_EQ(Host().OpenDocument(r.target, true), r.opened);
    }
    // Refused targets are not recorded, so the three entries are the three accepted rows in order.
    ASSERT_EQ(host.Opened().size(), 3u);
    EXPECT_TRUE(host.Opened()[0].isWebAddress);
    EXPECT_TRUE(host.Opened()[0].minimized);
    EXPECT_EQ(host.Opened()[2].target, file.string());
    EXPECT_FALSE(host.Opened()[2].isWebAddress);
    std::filesystem::remove_all(dir);
}

// ProgramEnded passes the inner handler because it does not derive from std::exception. If it did,
// code that catches ordinary errors would keep the program running.
TEST_F(Scripted, EndProgramEscapesOrdinaryErrorHandlers) {
    bool swallowed = false;
    try {
        try {
            Host().EndProgram(3);
        } catch (const std::exception&) {
            swallowed = true;
        }
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_FALSE(swallowed);
    EXPECT_EQ(host.EndCalls(), std::vector<int>{3});
}

// 23:59:58 plus 1500 ms is 23:59:59.5, and another 1000 ms leads into 2026. DoEvents adds its step
// of 5, which makes 2505 in all.
TEST_F(Scripted, TheClockMovesOnlyWhenTold) {
    host.SetNow(vb::DateTime::fromParts(2025, 12, 31, 23, 59, 58));
    auto t0 = host.TickCount();
    EXPECT_EQ(host.Now(), host.Now());
    host.Sleep(1500);
    EXPECT_EQ(host.Now().second(), 59);
    host.Advance(1000);
    EXPECT_EQ(host.Now().year(), 2026);  // past midnight
    host.SetDoEventsStep(5);
    DoEvents();
    EXPECT_EQ(host.TickCount() - t0, 2505);
}

// Each guard adds one on creation and takes it back on destruction. When the inner block ends, the
// outer guard still holds the busy state, while input, counted separately, is free again.
TEST_F(Scripted, GuardsCountAndNest) {
    EXPECT_FALSE(host.IsBusy());
    {
        BusyGuard outer;
        {
            BusyGuard inner;
            InputBlock block;
            EXPECT_TRUE(host.IsBusy());
            EXPECT_TRUE(host.InputBlocked());
        }
        EXPECT_TRUE(host.IsBusy());
        EXPECT_FALSE(host.InputBlocked());
    }
    EXPECT_FALSE(host.IsBusy());
    host.UnblockInput();  // an extra release is harmless
    EXPECT_FALSE(host.InputBlocked());
}

TEST(HostSetting, NoHostIsAnError) {
    // The earlier host is kept and put back at the end so that later tests find it unchanged.
    UiHost* previous = SetHost(nullptr);
    EXPECT_THROW(Host(), std::logic_error);
    {
        ScriptedHost h;
        HostScope use(h);
        EXPECT_EQ(&Host(), &h);
    }
    // The scope restores what was current before it, here no host at all.
    EXPECT_EQ(CurrentHost(), nullptr);
    SetHost(previous);
}

TEST(Measuring, TextSizesAreDeterministic) {
    ScriptedHost h;
    Font f;
    EXPECT_EQ(h.TextWidth("XXXXXXXXXX", f), 1200);
    // Five characters at 120 each: letters are counted, not bytes, as the accented ones take two
    // bytes in UTF-8.
    EXPECT_EQ(h.TextWidth("ñandú", f), 600);
    // The widest line counts, 4 * 120 = 480; the height is 240 per line, and an empty text still
    // has one line.
    EXPECT_EQ(h.TextWidth("ab\r\nabcd", f), 480);
    EXPECT_EQ(h.TextHeight("ab\r\nabcd", f), 480);
    EXPECT_EQ(h.TextHeight("", f), 240);
}

}  // namespace
