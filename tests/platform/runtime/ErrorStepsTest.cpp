/*
 * Checks RuntimeError with its Spanish descriptions, the translation of file system errors into
 * run-time numbers, and ErrorSteps, which runs a routine as a series of steps. When a step raises
 * an error, ErrorSteps asks a callback and the answer decides: run the step again, go on with the
 * next, or leave. run returns true while the routine may go on; after leaving, later steps are not
 * run. The tests replace the dialog with a queue of prepared answers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <vector>

#include "runtime/ErrorSteps.h"

using namespace vb;

namespace {

// A dialog that gives the queued answers in turn and records what it was asked.
struct Dialog {
    // The queue needs one answer for each question a test will cause, in the order they are asked.
    explicit Dialog(std::vector<int> queued) : answers(std::move(queued)) {}
    std::vector<int> answers;
    std::vector<long> asked;
    std::vector<std::string> routines;
    ErrorSteps::Ask ask() {
        // The lambda keeps a pointer to this Dialog, so the Dialog must outlive the ErrorSteps
        // that holds the callback; the tests declare it first.
        return [this](const RuntimeError& e, const std::string& routine) {
            asked.push_back(e.Number());
            routines.push_back(routine);
            // front() needs a non-empty queue, so an unexpected extra question is undefined
            // behaviour, not a clean test failure.
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
    }
};

}  // namespace

TEST(RuntimeError, CarriesNumberDescriptionAndSource) {
    const RuntimeError e(err::TypeMismatch);
    EXPECT_EQ(e.Number(), 13);
    EXPECT_EQ(e.Description(), "No coinciden los tipos");
    EXPECT_STREQ(e.what(), "No coinciden los tipos");
    // A text given by the caller takes precedence over the standard description of the number.
    const RuntimeError own(3021, "own text", "Modulo");
    EXPECT_EQ(own.Description(), "own text");
    EXPECT_EQ(own.Source(), "Modulo");
    EXPECT_EQ(DescriptionOf(3704), "La operación no está permitida si el objeto está cerrado.");
    // An unknown number gives an empty text here, while RuntimeError below puts the general
    // application-defined message in its place.
    EXPECT_EQ(DescriptionOf(123456), "");
    EXPECT_EQ(RuntimeError(123456).Description(), "Error definido por la aplicación o el objeto");
    try {
        Raise(err::FileNotFound);
        // Reached only if Raise returns, which would mean nothing was thrown.
        FAIL();
    } catch (const RuntimeError& r) {
        EXPECT_EQ(r.Description(), "No se ha encontrado el archivo");
    }
}

TEST(RuntimeError, DescriptionsAreTheSpanishRunTimes) {
    const struct {
        long number;
        const char* text;
    } rows[] = {
        {5, "Llamada a procedimiento o argumento no válidos"},
        {6, "Desbordamiento"},
        {7, "Memoria insuficiente"},
        {9, "El subíndice está fuera del intervalo"},
        {11, "División por cero"},
        {13, "No coinciden los tipos"},
        {53, "No se ha encontrado el archivo"},
        {75, "Error de acceso a la ruta o el archivo"},
        {91, "Variable de objeto o bloque With no establecido"},
        {94, "Uso no válido de Null"},
        {380, "Valor de propiedad no válido"},
        {424, "Se requiere un objeto"},
        {438, "El objeto no acepta esta propiedad o método"},
        {3021, "BOF o EOF es True, o el actual registro se eliminó; la operación solicitada requiere un registro "
               "actual."},
        {3709, "La conexión no se puede usar para realizar esta operación. Está cerrada o no es válida en este "
               "contexto."},
        {35602, "La clave no es única en la colección"},
    };
    // Numbers are written out instead of using the err constants, so a changed constant cannot
    // hide a wrong text.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.number);
        EXPECT_EQ(DescriptionOf(r.number), r.text);
        EXPECT_EQ(RuntimeError(r.number).Description(), r.text);
        EXPECT_EQ(RuntimeError(r.number).Number(), r.number);
    }
}

TEST(RuntimeError, FileFailuresTakeTheirRunTimeNumbers) {
    namespace fs = std::filesystem;
    // The clock ticks in the name keep separate runs from sharing a folder.
    const fs::path dir = fs::temp_directory_path() /
                         ("var-errores-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file exists before the
    // checks below.
    std::ofstream(dir / "archivo") << "x";
    std::error_code ec;

    (void)fs::file_size(dir / "falta", ec);
    EXPECT_EQ(FileErrorNumber(ec), err::FileNotFound);
    // A folder cannot be made below a regular file; the system reports "not a directory", which
    // maps to 76. Each call overwrites ec, so its check has to come right after it.
    fs::create_directory(dir / "archivo" / "sub", ec);
    EXPECT_EQ(FileErrorNumber(ec), 76);
    // The name is already taken by a file, which maps to 58.
    fs::create_directory(dir / "archivo", ec);
    EXPECT_EQ(FileErrorNumber(ec), 58);
    // These codes are built by hand, so no full disk or failing device is needed.
    EXPECT_EQ(FileErrorNumber(std::make_error_code(std::errc::permission_denied)), 70);
    EXPECT_EQ(FileErrorNumber(std::make_error_code(std::errc::no_space_on_device)), 61);
    EXPECT_EQ(FileErrorNumber(std::make_error_code(std::errc::io_error)), err::PathFileAccessError);
    fs::remove_all(dir, ec);
}

TEST(ErrorSteps, RetryRunsTheFailingStepAgain) {
    Dialog dialog({kAnswerRetry});
    ErrorSteps steps("CargaConfiguracion", dialog.ask());
    int attempts = 0, after = 0;
    EXPECT_TRUE(steps.run([&] {
        // Only the first attempt fails. The retry happens inside the same run call, which
        // therefore still returns true.
        if (++attempts == 1) Raise(err::Overflow);
    }));
    EXPECT_TRUE(steps.run([&] { ++after; }));
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(dialog.asked, std::vector<long>{6});
    EXPECT_EQ(dialog.routines, std::vector<std::string>{"CargaConfiguracion"});
    // The later step that succeeds does not clear the last error or the last answer.
    EXPECT_EQ(steps.lastError(), 6);
    EXPECT_EQ(steps.lastAnswer(), kAnswerRetry);
    EXPECT_FALSE(steps.left());
}

TEST(ErrorSteps, IgnoreGoesOnWithTheNextStep) {
    Dialog dialog({kAnswerIgnore});
    ErrorSteps steps("R", dialog.ask());
    int first = 0, second = 0;
    // The counter rises before the error: Ignore keeps what the step had done and does not run it
    // again.
    EXPECT_TRUE(steps.run([&] { ++first; Raise(err::TypeMismatch); }));
    EXPECT_TRUE(steps.run([&] { ++second; }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(steps.left());
}

TEST(ErrorSteps, AnyOtherAnswerLeavesAndNoFurtherStepRuns) {
    // Only Retry and Ignore keep the routine going; 0 and the other numbers here leave it just as
    // Abort does.
    for (int answer : {kAnswerAbort, 0, 1, 2, 6, 7}) {
        SCOPED_TRACE(answer);
        Dialog dialog({answer});
        ErrorSteps steps("R", dialog.ask());
        int later = 0;
        EXPECT_FALSE(steps.run([] { Raise(err::FileNotFound); }));
        EXPECT_TRUE(steps.left());
        // Leaving is final: the step is not run, and the single question counted below shows that
        // nobody is asked again.
        EXPECT_FALSE(steps.run([&] { ++later; }));
        EXPECT_EQ(later, 0);
        EXPECT_EQ(dialog.asked.size(), 1u);
    }
}

TEST(ErrorSteps, PassedOverNumbersSkipTheStepSilently) {
    // Abort is queued so that a question about a passed-over number would end the routine and fail
    // the checks.
    Dialog dialog({kAnswerAbort});
    ErrorSteps steps("R", dialog.ask());
    steps.passOver({3265, 91});
    int next = 0;
    EXPECT_TRUE(steps.run([] { Raise(3265); }));
    EXPECT_TRUE(steps.run([] { Raise(err::ObjectVariableNotSet); }));
    EXPECT_TRUE(steps.run([&] { ++next; }));
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(dialog.asked.empty());
    // Passing over is recorded as if the user had answered Ignore.
    EXPECT_EQ(steps.lastAnswer(), kAnswerIgnore);
    // A number not passed over still asks.
    EXPECT_FALSE(steps.run([] { Raise(err::TypeMismatch); }));
    EXPECT_EQ(dialog.asked, std::vector<long>{13});
}

TEST(ErrorSteps, OutOfMemoryIsErrorSevenOtherExceptionsPropagate) {
    Dialog dialog({kAnswerIgnore, kAnswerIgnore});
    ErrorSteps steps("R", dialog.ask());
    EXPECT_TRUE(steps.run([] { throw std::bad_alloc(); }));
    // A text or list asked for more than the library can ever hold.
    EXPECT_TRUE(steps.run([] { std::string().reserve(std::string().max_size() + 1); }));
    EXPECT_EQ(dialog.asked, (std::vector<long>{err::OutOfMemory, err::OutOfMemory}));
    // The oversized reserve above throws std::length_error, which derives from std::logic_error.
    // It has to be told apart from its base class, since a plain logic_error must reach the caller
    // and not the dialog.
    EXPECT_THROW(steps.run([] { throw std::logic_error("bug"); }), std::logic_error);
}

TEST(ErrorSteps, WithoutADialogAnErrorLeaves) {
    // With no callback there is nobody to ask, so the first error ends the routine.
    ErrorSteps steps("R", nullptr);
    EXPECT_FALSE(steps.run([] { Raise(5); }));
    EXPECT_TRUE(steps.left());
}
