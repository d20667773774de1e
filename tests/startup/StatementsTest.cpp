/*
 * Checks how field values become SQL text, how a batch of statements runs, and how failures are
 * recorded and shown. The global list gCampos links the first steps: AgregaCampoValor and
 * AgregaCampoTipado fill it, and ArmaSentenciaSQL or ArmaInsertValores turn it into statements.
 * GActualizarDatoScript then runs a list of statements as one transaction, and on failure undoes
 * it and adds a row to AUX_ERR. The remaining tests cover the message chosen for a failed save and
 * the rows written for failed statements and document actions.
 */
#include <gtest/gtest.h>

#include "ado/Recordset.h"
#include "services_fixture.h"
#include "startup/Statements.h"

namespace {

using ServicesFixture = services_test::Fixture;

class StatementsTest : public ::testing::Test {
protected:
    // The list is a global, so it is emptied before and after each test; an entry left over would
    // become a column of the next statement.
    void SetUp() override { gCampos.clear(); }
    void TearDown() override { gCampos.clear(); }
    ServicesFixture f;
};

TEST_F(StatementsTest, ValuesBecomeLiteralsKeepingApostrophes) {
    // The last argument starts a new list when true and appends when false. That is why four calls
    // give four entries and the fifth, with true, leaves one.
    AgregaCampoValor("Nombre", "O'Brien", "'", true);
    // The word null in any case becomes the keyword, even with the apostrophe delimiter; it is
    // never stored as the text 'null'.
    AgregaCampoValor("Grupo", "null", "'", false);
    // The "@" delimiter writes the value without quotes and with a point as its decimal sign.
    AgregaCampoValor("Administrador", test_support::Local("12.5"), "@", false);
    AgregaCampoValor("Clave", "NuLL", "@", false);
    ASSERT_EQ(gCampos.size(), 4u);
    EXPECT_EQ(gCampos[0].Campo, "Nombre");
    EXPECT_EQ(gCampos[0].Valor, "'O''Brien'");
    EXPECT_EQ(gCampos[1].Valor, "Null");
    EXPECT_EQ(gCampos[2].Valor, "12.5");
    EXPECT_EQ(gCampos[3].Valor, "Null");
    AgregaCampoValor("Uno", "1", "@", true);
    EXPECT_EQ(gCampos.size(), 1u);
}

TEST_F(StatementsTest, InsertAndUpdateTexts) {
    // Statements are appended after what the list already holds. Each call adds the statement and
    // an empty entry, so from one element the list grows to 3, 5 and 7, and the texts sit at 1, 3
    // and 5.
    std::vector<std::string> sentencias(1);
    AgregaCampoValor("IdCajas", "   9", "'", true);
    AgregaCampoValor("Descripcion", "Caja", "'", false);
    std::string condicion;
    // The final true keeps gCampos, so the same fields can serve the UPDATE that follows.
    ArmaSentenciaSQL(gCampos, sentencias, "V_TA_CAJAS", false, condicion, true);
    ASSERT_EQ(sentencias.size(), 3u);
    EXPECT_EQ(sentencias[1], "INSERT INTO V_TA_CAJAS (IdCajas,Descripcion) VALUES ('   9','Caja')");
    EXPECT_EQ(sentencias[2], "");
    EXPECT_EQ(gCampos.size(), 2u);  // kept

    condicion = "IdCajas = '   9'";
    ArmaSentenciaSQL(gCampos, sentencias, "V_TA_CAJAS", true, condicion, false);
    // The condition is also an output: the missing WHERE is put into the caller's own string. Its
    // leading blank explains the two blanks before WHERE in the statement.
    EXPECT_EQ(condicion, " WHERE IdCajas = '   9'");
    EXPECT_EQ(sentencias[3], "UPDATE V_TA_CAJAS SET IdCajas = '   9',Descripcion = 'Caja'  WHERE IdCajas = '   9'");
    // Without the keep flag the list is not left empty but holds one blank entry. The next call
    // must therefore start a new list, or that blank field would stay in front.
    ASSERT_EQ(gCampos.size(), 1u);
    EXPECT_EQ(gCampos[0].Campo, "");

    AgregaCampoValor("Descripcion", "X", "'", true);
    std::string conWhere = "where IdCajas = 1";
    ArmaSentenciaSQL(gCampos, sentencias, "V_TA_CAJAS", true, conWhere, false);
    // A condition that already begins with where, here in lower case, is not given a second one.
    EXPECT_EQ(conWhere, "where IdCajas = 1");
    EXPECT_EQ(sentencias[5], "UPDATE V_TA_CAJAS SET Descripcion = 'X' where IdCajas = 1");

    std::string cabecera = " INSERT INTO T ";
    AgregaCampoValor("A", "1", "@", true);
    AgregaCampoValor("B", "b", "'", false);
    // The columns and values are appended to the caller's header text. True here goes with an
    // emptied list, whereas in ArmaSentenciaSQL it goes with a kept one.
    ArmaInsertValores(cabecera, gCampos, true);
    EXPECT_EQ(cabecera, " INSERT INTO T (A,B) VALUES (1,'b')");
    EXPECT_TRUE(gCampos.empty());
}

TEST_F(StatementsTest, TypedValuesFollowTheColumnType) {
    ado::Recordset rs;
    std::string sql = "SELECT * FROM TA_USUARIOS";
    gDB().AbrirRecordset(sql, rs);
    ASSERT_NE(rs.State(), 0);
    // The column's type and size choose the literal. UNegocio holds four characters, so 7 is
    // padded to '   7'; Nombre is long enough to be trimmed instead.
    const struct {
        const char* campo;
        const char* valor;
        const char* literal;
    } rows[] = {
        {"[UNegocio]", "7", "'   7'"},       // text under 30: right-aligned to its size
        {"UNegocio", "  ", "Null"},          // blank text
        {"Nombre", "  ana  ", "'ana'"},      // 30 or more: trimmed
        {"Nombre", "O'Hara", "'O''Hara'"},
        {"Administrador", "1", "1"},         // number
        {"verproforma", "Si", "'1'"},        // Boolean through ValorLogico
        {"verproforma", "no", "'0'"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.campo + std::string(" = ") + r.valor);
        std::string campo = r.campo;
        AgregaCampoTipado(rs, campo, r.valor, true);
        // The brackets are also taken off the caller's own string, not just off the name stored in
        // the list.
        EXPECT_EQ(campo.find('['), std::string::npos);
        ASSERT_EQ(gCampos.size(), 1u);
        EXPECT_EQ(gCampos[0].Valor, r.literal);
    }
    gDB().CierraRecordset(rs);

    sql = "SELECT * FROM TA_COTIZACION";
    gDB().AbrirRecordset(sql, rs);
    AgregaCampoTipado(rs, "Moneda2", test_support::Local("12.34"), true);
    EXPECT_EQ(gCampos[0].Valor, "12.34");
    AgregaCampoTipado(rs, "Fecha_Hora", "no es fecha", true);
    // A text that is no date becomes Null without an error, while a column that does not exist
    // throws, as checked below.
    EXPECT_EQ(gCampos[0].Valor, "Null");
    // The date is written in the current locale, the form in which a user's text arrives, and must
    // come out as the literal that SQLValue gives for the same day.
    AgregaCampoTipado(rs, "Fecha_Hora", vb::DateText(vb::DateTime::fromParts(2025, 3, 4), vb::Locale::current()), true);
    EXPECT_EQ(gCampos[0].Valor, gDB().SQLValue(vb::Variant(vb::DateTime::fromParts(2025, 3, 4)), "'"));
    EXPECT_THROW(AgregaCampoTipado(rs, "NoExiste", "1", true), vb::RuntimeError);
    gDB().CierraRecordset(rs);
}

TEST_F(StatementsTest, BlankBatchRunsNothing) {
    // Starting from true shows that the call itself clears the flag. The other outputs start with
    // markers and must keep them, since no batch was run.
    bool fallo = true;
    long nativo = -1;
    std::string lote = "previo", texto;
    GActualizarDatoScript({"", "   ", ""}, fallo, nativo, false, false, lote, texto, true);
    EXPECT_FALSE(fallo);
    EXPECT_EQ(nativo, -1);
    EXPECT_EQ(lote, "previo");
    EXPECT_EQ(f.Main().Scalar("SELECT COUNT(*) FROM AUX_ERR"), "0");
}

TEST_F(StatementsTest, BatchCommitsEveryStatement) {
    bool fallo = true;
    long nativo = -1;
    std::string lote, texto;
    const std::string s1 = "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   8', 'Ocho')";
    const std::string s2 = "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   9', 'Nueve')";
    GActualizarDatoScript({"", s1, "", s2, ""}, fallo, nativo, false, false, lote, texto, true);
    EXPECT_FALSE(fallo);
    EXPECT_EQ(nativo, 0);
    // Blank entries are skipped: a single carriage return stands between the two statements
    // although the list has an empty one there. The returned text contains no commit.
    EXPECT_EQ(lote, "BEGIN TRANSACTION \r\r\r" + s1 + "\r" + s2 + "\r");
    EXPECT_EQ(f.Main().Scalar("SELECT COUNT(*) FROM V_TA_CAJAS"), "2");
    EXPECT_TRUE(f.host.Messages().empty());
}

TEST_F(StatementsTest, FailedBatchIsRolledBackRecordedAndShown) {
    const std::string s1 = "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   8', 'Ocho')";
    // Repeats the key of the first statement, so the batch fails only after one insert has worked.
    // The count of zero below then proves the rollback.
    const std::string s2 = "INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   8', 'Otra')";
    for (bool tolera : {false, true}) {
        SCOPED_TRACE(tolera);
        // The error row survives the rollback, so it is removed here for the second pass to find
        // exactly one of its own.
        f.Main().Execute("DELETE FROM AUX_ERR");
        const size_t mensajes = f.host.Messages().size();
        bool fallo = false;
        long nativo = 0;
        std::string lote, texto;
        GActualizarDatoScript({"", s1, "", s2, ""}, fallo, nativo, tolera, false, lote, texto, true);
        EXPECT_TRUE(fallo);
        EXPECT_EQ(nativo, 2627);
        EXPECT_EQ(f.Main().Scalar("SELECT COUNT(*) FROM V_TA_CAJAS"), "0");
        const auto filas = f.Main().Query("SELECT Error, Sql, Proceso, Descripcion FROM AUX_ERR");
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0][0], "2627");
        // The whole batch is recorded, not only the statement that failed.
        EXPECT_EQ(filas[0][1], lote);
        EXPECT_EQ(filas[0][2], suite::App::EXEName());
        if (!tolera) {
            // Without tolerance the text starts with the native error number and ends with a line
            // break, and the same text is shown and stored.
            EXPECT_TRUE(texto.starts_with("2627 : ")) << texto;
            EXPECT_TRUE(texto.ends_with("\r\n"));
            EXPECT_EQ(filas[0][3], texto);
            ASSERT_EQ(f.host.Messages().size(), mensajes + 1);
            EXPECT_EQ(f.host.Messages().back().title, "Aviso al Operador!");
            EXPECT_EQ(f.host.Messages().back().prompt, texto);
            EXPECT_EQ(f.host.Messages().back().buttons, forms::vbCritical);
        } else {
            // With tolerance nothing is shown and the stored description stays empty, but the
            // caller still gets the flag, the number and a text without the number in front.
            EXPECT_EQ(f.host.Messages().size(), mensajes);
            EXPECT_FALSE(texto.empty());
            EXPECT_EQ(texto.find("2627 : "), std::string::npos);
            EXPECT_EQ(filas[0][3].value_or(""), "");
        }
        // The connection's error list is emptied in both modes, so the next reader does not take
        // this failure for its own.
        EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
    }
}

TEST_F(StatementsTest, BatchMessageListsEveryError) {
    // Each error gives one line, in list order, made of its native number and description; the
    // provider's negative number does not appear.
    ado::Errors errores;
    errores.Replace({ado::Error(-2147217873, "Violation of PRIMARY KEY", "23000", 2627, "prov"),
                     ado::Error(-2147217873, "The statement has been terminated.", "01000", 3621, "prov"),
                     ado::Error(-2147217900, "Invalid object name 'X'.", "42S02", 208, "prov")});
    EXPECT_EQ(TextoErroresLote(errores),
              "2627 : Violation of PRIMARY KEY\r\n3621 : The statement has been terminated.\r\n"
              "208 : Invalid object name 'X'.\r\n");
    errores.Replace({ado::Error(-1, "Uno", "", 547, "prov")});
    EXPECT_EQ(TextoErroresLote(errores), "547 : Uno\r\n");
}

TEST_F(StatementsTest, FailedBatchWithoutMessageFlagShowsNothing) {
    bool fallo = false;
    long nativo = 0;
    std::string lote, texto;
    // The statement sits at position 0, which the statement builder leaves unused, and it is run
    // all the same. The last argument silences only the message: the failure is still returned and
    // recorded.
    GActualizarDatoScript({"INSERT INTO NoExiste (A) VALUES (1)"}, fallo, nativo, false, false, lote, texto, false);
    EXPECT_TRUE(fallo);
    EXPECT_FALSE(texto.empty());
    EXPECT_TRUE(f.host.Messages().empty());
    EXPECT_EQ(f.Main().Scalar("SELECT COUNT(*) FROM AUX_ERR"), "1");
}

TEST_F(StatementsTest, ErrorsOfAnEarlierStatementDoNotFailTheBatch) {
    std::string malo = "INSERT INTO NoExiste (A) VALUES (1)";
    gDB().EjecutaConsultaSQL(malo);
    // Makes sure the earlier failure is really waiting in the connection's list; otherwise the
    // test would prove nothing.
    ASSERT_GT(gDB().gCnn.Errors().Count(), 0);
    bool fallo = true;
    long nativo = -1;
    std::string lote, texto;
    GActualizarDatoScript({"INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   8', 'Ocho')"}, fallo, nativo,
                          false, false, lote, texto, true);
    EXPECT_FALSE(fallo);
    EXPECT_EQ(nativo, 0);
    EXPECT_EQ(f.Main().Scalar("SELECT COUNT(*) FROM V_TA_CAJAS"), "1");
}

TEST_F(StatementsTest, SaveErrorMessages) {
    const std::string conversion =
        "Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
        "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\nEn el campo: Precio";
    ado::Errors& errores = gDB().gCnn.Errors();

    // Here the number 3421 comes from the runtime error itself. The rows below take theirs from
    // the connection's error list.
    EXPECT_EQ(MensajeErrorGrabacion(vb::RuntimeError(3421, "x"), vb::Variant("Precio")), 0);
    EXPECT_EQ(f.host.Messages().back().prompt, conversion);
    EXPECT_EQ(f.host.Messages().back().title, "Error en conversion de datos");

    // The titles must match to the last character: the one for 1010 ends in a blank, unlike the
    // title for 3421 above.
    const struct {
        long nativo;
        std::string prompt;
        const char* title;
    } rows[] = {
        {1010, conversion, "Error en conversion de datos "},
        {515, "Descripcion del Error: 515 - No nulos", "Error en conversion de datos - NULOS NO PERMITIDO"},
        {2627,
         "Descripcion del Error: 2627 - No nulos\r\n\r\nLa grabacion se ha cancelado... Cambie el campo principal e "
         "intente grabar nuevamente",
         "Clave Duplicada"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nativo);
        errores.Replace({ado::Error(-2147217873, "No nulos", "23000", r.nativo, "prov")});
        // The same runtime error serves each row, so the native number alone selects the message.
        // Zero is returned when the function has shown its own message without asking the error
        // dialog.
        EXPECT_EQ(MensajeErrorGrabacion(vb::RuntimeError(-2147217873, "x"), vb::Variant("Precio")), 0);
        EXPECT_EQ(f.host.Messages().back().prompt, r.prompt);
        EXPECT_EQ(f.host.Messages().back().title, r.title);
        EXPECT_EQ(f.host.Messages().back().buttons, forms::vbCritical);
        // Handled errors are removed from the connection, so a later failure is not judged by this
        // number.
        EXPECT_EQ(errores.Count(), 0);
    }

    // Anything else goes to the central error dialog.
    errores.Clear();
    f.host.AnswerNext(4);
    // With an empty list and an ordinary runtime error, the dialog's answer goes back unchanged,
    // so the caller can act on it.
    EXPECT_EQ(MensajeErrorGrabacion(vb::RuntimeError(13, {}, "src"), vb::Variant("Precio")), 4);
    EXPECT_EQ(f.host.Messages().back().title, "src - Actualizar Datos Aviso al operador!!! - 2 ");
    errores.Replace({ado::Error(-2147217900, "Sintaxis", "42000", 102, "prov")});
    f.host.AnswerNext(5);
    EXPECT_EQ(MensajeErrorGrabacion(vb::RuntimeError(-2147217900, "Sintaxis"), vb::Variant("Precio")), 5);
    errores.Clear();
    f.host.SetDefaultAnswer(forms::vbOK);
    // An OK from the dialog is returned as 3, not as vbOK.
    EXPECT_EQ(MensajeErrorGrabacion(vb::RuntimeError(13), vb::Variant("Precio")), 3);
}

TEST_F(StatementsTest, FailedStatementRow) {
    gUsuarioLogeado = "ANA";
    std::string proceso;
    // An empty process name is replaced by the program's name, in the caller's variable too. The
    // description of 300 characters is cut to 250.
    EXPECT_TRUE(GrabaErrorSQL("UPDATE X SET A = 1", proceso, 208, std::string(300, 'd')));
    EXPECT_EQ(proceso, suite::App::EXEName());
    EXPECT_TRUE(GrabaErrorSQL("S2", std::string("VARIACIONES/POS1"), 11, "corto"));
    // A row the database refuses is passed over, and the caller learns of it.
    f.Main().Execute("CREATE TRIGGER lleno BEFORE INSERT ON AUX_ERR BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    EXPECT_FALSE(GrabaErrorSQL("S3", std::string("VARIACIONES"), 1105, "lleno"));
    f.Main().Execute("DROP TRIGGER lleno");
    const auto filas =
        f.Main().Query("SELECT Proceso, Fecha, Error, Descripcion, Sql, PC, Usuario FROM AUX_ERR ORDER BY Id");
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0][0], suite::App::EXEName());
    EXPECT_EQ(filas[0][1], "2025-12-15 10:30:00");
    EXPECT_EQ(filas[0][2], "208");
    EXPECT_EQ(filas[0][3], std::string(250, 'd'));
    EXPECT_EQ(filas[0][4], "UPDATE X SET A = 1");
    EXPECT_EQ(filas[0][5], suite::gEquipo().NombreEquipo());
    EXPECT_EQ(filas[0][6], "ANA");
    EXPECT_EQ(filas[1][0], "VARIACIONES/POS1");
}

TEST_F(StatementsTest, DocumentActionRows) {
    gUsuarioLogeado = "O'Hara";
    gParametroAdicional = "7|V";
    std::string complemento;
    // The first two flags choose the stored action: the first gives A, the second M, and neither
    // gives B. The last flag overrides them, so the fourth call stores ER although both are true.
    RegistraAccionComprobante("", "", complemento, true, false, false, "Intento de inicio de sesion fallido", "",
                              false);
    // An empty complement becomes "0", and the caller's variable is changed as well.
    EXPECT_EQ(complemento, "0");
    std::string dos = "2";
    // Long texts are cut to fit: 300 characters to 255, and the account is trimmed and then cut
    // from 19 digits to 15.
    RegistraAccionComprobante("FC", "A-0001", dos, false, true, false, std::string(300, 's'),
                              "  1234567890123456789  ", false);
    RegistraAccionComprobante("FC", "A-0001", dos, false, false, false, "baja", "", false);
    RegistraAccionComprobante("FC", "A-0001", dos, true, true, false, "error", "", true);

    const auto filas = f.Main().Query(
        "SELECT TC, IdComprobante, IdComplemento, Tipo_accion, Usuario, PC, SystemUser, Proceso, ProcesoLote, "
        "Cuenta, FechaHora FROM V_MV_CPTEACCIONES ORDER BY Id");
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(filas[0][0], "");  // a missing code stays missing
    EXPECT_EQ(filas[0][2], "0");
    EXPECT_EQ(filas[0][3], "A");
    EXPECT_EQ(filas[0][4], "O'Hara");
    EXPECT_EQ(filas[0][6], "Intento de inicio de sesion fallido");
    // The additional parameter follows the program's name after one blank.
    EXPECT_EQ(filas[0][7], suite::App::EXEName() + " 7|V");
    EXPECT_EQ(filas[0][8], "");
    // The code is right-aligned in four characters, so FC gets two blanks in front.
    EXPECT_EQ(filas[1][0], "  FC");
    EXPECT_EQ(filas[1][1], "A-0001");
    EXPECT_EQ(filas[1][2], "2");
    EXPECT_EQ(filas[1][3], "M");
    EXPECT_EQ(filas[1][6], std::string(255, 's'));
    EXPECT_EQ(filas[1][9], "123456789012345");
    EXPECT_EQ(filas[2][3], "B");
    EXPECT_EQ(filas[3][3], "ER");
    // The server's clock, as an unambiguous date.
    ASSERT_TRUE(filas[0][10].has_value());
    // Year, month, day and time in the form 2025-12-15 10:30:00 take 19 characters.
    EXPECT_EQ(filas[0][10]->size(), 19u);
    EXPECT_TRUE(gCampos.empty());
}

TEST_F(StatementsTest, DocumentActionComplementIsANumberLiteral) {
    // The complement must enter the statement as a number. Copied as it stands, this text would
    // end the INSERT early and remove the row added below.
    std::string complemento = "1); DELETE FROM AUX_ERR; --";
    f.Main().Execute("INSERT INTO AUX_ERR (Proceso) VALUES ('x')");
    RegistraAccionComprobante("FC", "1", complemento, true, false, false, "d", "", false);
    EXPECT_EQ(f.Main().Scalar("SELECT COUNT(*) FROM AUX_ERR"), "1");
}

}  // namespace
