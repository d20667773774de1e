// The error dialog of the class and the lines of "TVERR.LOG".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DatabaseFixture.h"
#include "database/DB_Dll.h"
#include "runtime/Codepage.h"

namespace {

TEST_F(DatabaseTest, TheAnswerIsShownLoggedAndReturned) {
    DB_Dll db;
    // The 18 is vbAbortRetryIgnore (2) plus vbCritical (16), whose answers are 3, 4 and 5. The
    // word logged depends on the answer returned, not on the buttons offered.
    const struct {
        int botones;
        int respuesta;
        const char* palabra;
    } casos[] = {{18, 4, "Reintentar"}, {18, 5, "Ignorar"}, {18, 3, "Abortar"},
                 {forms::vbRetryCancel, 2, "Cancelar"}, {forms::vbYesNo, 6, "Sí"}, {forms::vbYesNo, 7, "No"}};
    // All the answers are queued before the first call and used up in order, one for each box.
    for (const auto& c : casos) host.AnswerNext(c.respuesta);
    std::string esperado;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.palabra);
        EXPECT_EQ(db.TratamientoErrores(vb::RuntimeError(3704, "La operación no está permitida.", "ADODB.Recordset"),
                                        c.botones, "CierraRecordset"),
                  c.respuesta);
        // The expected log grows by one line for each call, so the final comparison also proves
        // that the lines are appended in order. The time is the same in each, so the test needs a
        // fixed clock.
        esperado += "12-15-2025 06:41:09 Rutina: - CierraRecordset Mensaje Ha ocurrido el Siguiente Error (3704) "
                    "La operación no está permitida. Respondió : " +
                    std::string(c.palabra) + "\r\n";
    }
    ASSERT_EQ(host.Messages().size(), std::size(casos));
    const auto& m = host.Messages()[0];
    EXPECT_EQ(m.prompt, "Ha ocurrido el Siguiente Error (3704) La operación no está permitida.");
    EXPECT_EQ(m.title, "ADODB.Recordset - CierraRecordset Aviso al operador!!! - 5 ");
    EXPECT_EQ(m.buttons, 18);
    // Written in the suite's code page.
    EXPECT_EQ(fx.LeeLog(), vb::Utf8ToCp1252(esperado));
}

TEST_F(DatabaseTest, WithoutRoutineOkButtonsAndNegativeNumbers) {
    DB_Dll db;
    host.AnswerNext(forms::vbOK);
    // The blanks around the description are trimmed in both the box and the log. The result is 1,
    // the value of vbOK.
    EXPECT_EQ(db.TratamientoErrores(vb::RuntimeError(-2147217900, " Sintaxis incorrecta ", "Proveedor"), 0), 1);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].title, "Proveedor Aviso al operador!!! - 5 ");
    EXPECT_EQ(host.Messages()[0].prompt, "Ha ocurrido el Siguiente Error (-2147217900) Sintaxis incorrecta");
    // No routine: two blanks between the labels; an OK answer has no word.
    EXPECT_EQ(fx.LeeLog(), vb::Utf8ToCp1252("12-15-2025 06:41:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error "
                                            "(-2147217900) Sintaxis incorrecta Respondió : \r\n"));
}

TEST_F(DatabaseTest, ErrorNumberZeroShowsAndWritesNothing) {
    DB_Dll db;
    // No answer is queued because no box may appear; the 0 returned matches no button.
    EXPECT_EQ(db.TratamientoErrores(vb::RuntimeError(0, "nada")), 0);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_FALSE(std::filesystem::exists(fx.dir / "TVERR.LOG"));
}

TEST_F(DatabaseTest, LogGoesToArchivoErroresAndAppends) {
    DB_Dll db;
    const auto ruta = fx.dir / "otro.log";
    // The earlier content shows whether the log is appended to or overwritten.
    std::ofstream(ruta, std::ios::binary) << "previa\r\n";
    db.SetArchivoErrores(vb::Variant(ruta.string()));
    EXPECT_EQ(vb::TextOf(db.ArchivoErrores()), ruta.string());
    host.AnswerNext(forms::vbIgnore);
    db.TratamientoErrores(vb::RuntimeError(5, "x"), 18, "R");
    std::ifstream in(ruta, std::ios::binary);
    std::string contenido((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Position 0 makes this a prefix check: the old line must still come first, with the new one
    // right behind it.
    EXPECT_EQ(contenido.rfind("previa\r\n12-15-2025 06:41:09 Rutina: - R Mensaje", 0), 0u);
}

TEST_F(DatabaseTest, AnUnwritableLogLosesTheLineButKeepsTheAnswer) {
    DB_Dll db;
    // Neither folder exists, so the file cannot be opened for writing. The operator's choice, 4
    // for retry, must be returned all the same.
    db.gLogErr = (fx.dir / "no" / "existe" / "TVERR.LOG").string();
    host.AnswerNext(forms::vbRetry);
    EXPECT_EQ(db.TratamientoErrores(vb::RuntimeError(5, "x"), 18, "R"), 4);
}

}  // namespace
