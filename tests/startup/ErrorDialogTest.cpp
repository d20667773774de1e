/*
 * Checks ManejoErrores, which shows a runtime error in a message box, adds a line to TVERR.LOG and
 * returns the chosen button, and CarpetaLogManejoErrores, which picks the folder of that log. A
 * scripted host replaces the screen: it gives the answers queued with AnswerNext in order, records
 * the boxes shown and supplies a fixed time. Answers must therefore be queued before the call that
 * uses them. The environment variables temp and tmp steer the folder, so the tests set both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "forms/ScriptedHost.h"
#include "runtime/Codepage.h"
#include "startup/ErrorDialog.h"
#include "suite/App.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

using startup_test::ScopedEnv;

// The log is stored in code page 1252; converting it allows comparison with the UTF-8 literals of
// this file.
std::string ReadLog(const fs::path& file) { return vb::Cp1252ToUtf8(testing_support::ReadFile(file)); }

class ManejoErroresTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder is the fallback for the log. It is kept apart from temporal, so a log
        // written to the wrong place is not found by the tests.
        suite::App::SetPath((programa.Path()).string());
        host.SetNow(vb::DateTime::fromParts(2026, 12, 15, 6, 41, 9));
    }
    void TearDown() override { suite::App::Reset(); }

    testing_support::TempDir programa{"var-prog"};
    testing_support::TempDir temporal{"var-tmp"};
    // This value just has to be non-empty; the folder itself is taken from tmp.
    ScopedEnv temp{"temp", std::string("x")};
    ScopedEnv tmp{"tmp", temporal.Path().string()};
    forms::ScriptedHost host;
    // Built from host, so it must be declared after it; it is then also destroyed first.
    forms::HostScope use{host};
};

TEST_F(ManejoErroresTest, ShowsTheErrorLogsTheLineAndReturnsTheAnswer) {
    host.AnswerNext(4);
    // The blanks around the description must not show up in the prompt or the log.
    const vb::RuntimeError e(3704, "  " + vb::DescriptionOf(3704) + "  ", "ADODB.Recordset");
    EXPECT_EQ(ManejoErrores(e, "CierraRecordset"), 4);

    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt,
              "Ha ocurrido el Siguiente Error (3704) La operación no está permitida si el objeto está cerrado.");
    EXPECT_EQ(host.Messages()[0].title, "ADODB.Recordset - CierraRecordset Aviso al operador!!! - 2 ");
    // The default buttons: 16 for the critical icon plus 2 for Abort, Retry and Ignore.
    EXPECT_EQ(host.Messages()[0].buttons, 18);
    EXPECT_EQ(ReadLog(temporal / "TVERR.LOG"),
              "12-15-2026 06:41:09 Rutina: - CierraRecordset Mensaje Ha ocurrido el Siguiente Error (3704) "
              "La operación no está permitida si el objeto está cerrado. Respondió : Reintentar\r\n");
}

TEST_F(ManejoErroresTest, LogIsWrittenInTheWindowsCodePage) {
    host.AnswerNext(6);
    ManejoErrores(vb::RuntimeError(5, "x"), 4 + 32, "R");
    // Read raw, without ReadLog, because the conversion would hide which bytes were written. In
    // code page 1252 the accented letters are the single bytes F3 and ED; UTF-8 would need two for
    // each.
    std::ifstream in(temporal / "TVERR.LOG", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("Respondi\xF3 : S\xED\r\n"), std::string::npos);
}

TEST_F(ManejoErroresTest, ErrorNumberZeroShowsNothingButCreatesTheLog) {
    // Number 0 means that there is no error: no box, no log line and a result of 0, though the log
    // file is still created.
    EXPECT_EQ(ManejoErrores(vb::RuntimeError(0, "nada"), "Cfg"), 0);
    EXPECT_TRUE(host.Messages().empty());
    ASSERT_TRUE(fs::exists(temporal / "TVERR.LOG"));
    EXPECT_EQ(fs::file_size(temporal / "TVERR.LOG"), 0u);
}

TEST_F(ManejoErroresTest, WithoutRoutineTitleAndLineNameNone) {
    host.AnswerNext(5);
    EXPECT_EQ(ManejoErrores(vb::RuntimeError(-2147217900, "Sintaxis", "Microsoft OLE DB")), 5);
    // Without a routine name the title also drops its " - " separator, and the log line keeps two
    // blanks after "Rutina:".
    EXPECT_EQ(host.Messages()[0].title, "Microsoft OLE DB Aviso al operador!!! - 2 ");
    EXPECT_EQ(ReadLog(temporal / "TVERR.LOG"),
              "12-15-2026 06:41:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147217900) Sintaxis "
              "Respondió : Ignorar\r\n");
}

TEST_F(ManejoErroresTest, OkOnlyButtonsGiveOneAndAnEmptyAnswerWord) {
    // No answer is queued, so the host gives 1, the OK button. The log has words for answers such
    // as 4 (Reintentar) or 6 (Sí) but leaves 1 blank.
    EXPECT_EQ(ManejoErrores(vb::RuntimeError(13), 0, "X"), 1);
    EXPECT_EQ(host.Messages()[0].buttons, 0);
    const std::string log = ReadLog(temporal / "TVERR.LOG");
    EXPECT_TRUE(log.ends_with(" Respondió : \r\n")) << log;
}

TEST_F(ManejoErroresTest, BoxThatCannotBeShownGivesZeroAndStillLogs) {
    host.AnswerNext(forms::vbRetry);  // not offered by an OK-only box: the host refuses it
    // The result 0 tells a box that failed from an accepted one, which gives 1; the log line looks
    // the same for both.
    EXPECT_EQ(ManejoErrores(vb::RuntimeError(13), 0, "X"), 0);
    EXPECT_TRUE(ReadLog(temporal / "TVERR.LOG").ends_with(" Respondió : \r\n"));
}

TEST_F(ManejoErroresTest, AnswersAreLoggedInTurn) {
    host.AnswerNext(3);
    host.AnswerNext(7);
    EXPECT_EQ(ManejoErrores(vb::RuntimeError(6), "Uno"), 3);
    EXPECT_EQ(ManejoErrores(vb::RuntimeError(6), 4 + 32, "Dos"), 7);
    const std::string log = ReadLog(temporal / "TVERR.LOG");
    const auto first = log.find("- Uno Mensaje");
    const auto second = log.find("- Dos Mensaje");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_NE(log.find("Respondió : Abortar\r\n"), std::string::npos);
    // The second call appends to the file; truncating it would have lost the "Uno" line found
    // above.
    EXPECT_TRUE(log.ends_with("Respondió : No\r\n"));
}

TEST_F(ManejoErroresTest, ErrorStepsUseTheDialogWithTheRoutineName) {
    host.AnswerNext(5);
    // ManejoErroresAsk lets the step runner ask through the same dialog. Answer 5, Ignore, makes
    // it go on, so the step after the failing one still runs.
    vb::ErrorSteps steps("GrabaDfg", ManejoErroresAsk());
    int ran = 0;
    steps.run([] { vb::Raise(vb::err::DivisionByZero); });
    steps.run([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(host.Messages().size(), 1u);
    // The title starts with a blank because the raised error carries no source.
    EXPECT_EQ(host.Messages()[0].title, " - GrabaDfg Aviso al operador!!! - 2 ");
}

TEST(ManejoErroresFolder, TempOnlyDecidesTheFolderComesFromTmp) {
    testing_support::TempDir programa{"var-prog"};
    testing_support::TempDir temporal{"var-tmp"};
    suite::App::SetPath(programa.Path().string());
    const std::string porDefecto = programa.Path().string() + "/";
    const std::string deTmp = temporal.Path().string() + "/";
    // A nullopt leaves the variable unset. The folder comes from the trimmed tmp, closed by a
    // single slash, provided that temp is not empty; otherwise it is the program folder.
    const struct {
        std::optional<std::string> temp, tmp;
        std::string folder;
    } rows[] = {
        {std::string("x"), temporal.Path().string(), deTmp},
        {std::string("x"), temporal.Path().string() + "/", deTmp},   // no second separator
        {std::string("x"), "  " + temporal.Path().string() + "  ", deTmp},
        {std::string("x"), std::nullopt, porDefecto},
        {std::string("x"), std::string("   "), porDefecto},
        {std::nullopt, temporal.Path().string(), porDefecto},
        {std::string(""), temporal.Path().string(), porDefecto},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.temp.value_or("<unset>") + " | " + r.tmp.value_or("<unset>"));
        ScopedEnv temp("temp", r.temp);
        ScopedEnv tmp("tmp", r.tmp);
        EXPECT_EQ(CarpetaLogManejoErrores(), r.folder);
    }
    // No fixture does this here; without it the program path would stay set for later tests.
    suite::App::Reset();
}

TEST(ManejoErroresFolder, MissingFolderStillShowsAndAnswers) {
    forms::ScriptedHost host;
    forms::HostScope use(host);
    ScopedEnv temp("temp", std::string("x"));
    // The log cannot be opened in a folder that does not exist, and that must not cost the user
    // the box or the answer.
    ScopedEnv tmp("tmp", std::string("/nonexistent/folder/for/sure"));
    host.AnswerNext(4);
    EXPECT_EQ(ManejoErrores(vb::RuntimeError(53), "Lee"), 4);
    EXPECT_EQ(host.Messages().size(), 1u);
}

}  // namespace
