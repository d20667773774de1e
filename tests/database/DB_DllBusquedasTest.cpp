// Single-row and aggregate lookups, on each provider.

#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "runtime/Locale.h"

namespace {

class Busquedas : public ProviderTest {
protected:
    // The rows cover the awkward cases: keys padded to four characters, one with an apostrophe, a
    // NULL description, and a user for each of the values 1 and 0. They are in place before the
    // library connects.
    void SetUp() override {
        ProviderTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the inserts
        // would run with no provider to run on.
        if (IsSkipped()) return;
        fx.Archivo().Execute(
            "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('  12', 'Rubro doce');"
            "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES (' O''X', 'Con comilla');"
            "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('  13', NULL);"
            "INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('ANA', 1);"
            "INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('PEPE', 0);"
            "INSERT INTO MA_CUENTAS (Codigo, TipoVista, FechaAlta) VALUES ('C1', 'CL', '2024-02-01 00:00:00');");
        fx.Conecta(gDB());
    }
    // A reference to the shared instance, not a connection of the test's own, so SetUp has to
    // connect it again for each test.
    DB_Dll& db = gDB();
};

// The type decides how the value is compared. Type 8 is text and ignores surrounding spaces, so "
// 12 " finds '  12'; it may also be given as the string "8". The numeric types read the leading
// number: "0001" and "1abc" are both 1, and an empty text is 0, which PEPE has. Type 131 puts the
// text into the statement as it is, so "1 + 0" is worked out by the database.
TEST_P(Busquedas, ExisteEnTablaByKeyType) {
    const struct {
        const char* tabla;
        const char* valor;
        const char* campo;
        vb::Variant tipo;
        bool existe;
    } casos[] = {
        {"V_TA_RUBROS", " 12 ", "IdRubro", 8, true},
        {"V_TA_RUBROS", "O'X", "IdRubro", 8, true},
        {"V_TA_RUBROS", "99", "IdRubro", 8, false},
        {"V_TA_RUBROS", "12", "IdRubro", "8", true},
        {"TA_USUARIOS", "0001", "Administrador", 3, true},
        {"TA_USUARIOS", "1abc", "Administrador", 5, true},
        {"TA_USUARIOS", "", "Administrador", 3, true},      // compares with 0
        {"TA_USUARIOS", "0002", "Administrador", 4, false},
        {"TA_USUARIOS", "1 + 0", "Administrador", 131, true},  // the caller's own literal
        {"MA_CUENTAS", " '2024-02-01 00:00:00' ", "FechaAlta", 7, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + c.valor);
        EXPECT_EQ(db.ExisteEnTabla(c.tabla, c.valor, c.campo, nullptr, c.tipo), c.existe);
    }
    EXPECT_TRUE(host.Messages().empty());
}

// The stored key is '  12', so the ST variant needs the exact spaces, where ExisteEnTabla finds it
// from "12".
TEST_P(Busquedas, ExisteEnTablaSTComparesWithoutTrimming) {
    EXPECT_FALSE(db.ExisteEnTablaST("V_TA_RUBROS", "12", "IdRubro"));
    EXPECT_TRUE(db.ExisteEnTablaST("V_TA_RUBROS", "  12", "IdRubro"));
    EXPECT_TRUE(db.ExisteEnTabla("V_TA_RUBROS", "12", "IdRubro"));
    // Another instance still reads through the main connection.
    DB_Dll otra;
    EXPECT_TRUE(otra.ExisteEnTablaST("V_TA_RUBROS", "  12", "IdRubro"));
}

// The column NoSeUsa does not exist, so the first call could not succeed if the key were still
// used. The condition may come with or without its own WHERE.
TEST_P(Busquedas, ConditionReplacesTheKeyTest) {
    EXPECT_TRUE(db.ExisteEnTabla("V_TA_RUBROS", "no se usa", "NoSeUsa", nullptr, 8, "Descripcion = 'Rubro doce'"));
    EXPECT_TRUE(db.ExisteEnTabla("V_TA_RUBROS", "", "", nullptr, 8, " WHERE Descripcion = 'Rubro doce'"));
    EXPECT_FALSE(db.ExisteEnTablaST("V_TA_RUBROS", "", "", nullptr, 8, "Descripcion = 'otra'"));
}

// The columns asked for, by key and by condition, and no row where
// ExisteEnTabla finds none.
TEST_P(Busquedas, ExisteEnTablaColumnasReadsOnlyTheColumnsAsked) {
    ado::Recordset rs;
    // The same recordset serves all three calls, so each has to replace what the one before left
    // open.
    ASSERT_TRUE(db.ExisteEnTablaColumnas("V_TA_RUBROS", " 12 ", "IdRubro", &rs, 8, "", true, "Descripcion"));
    EXPECT_EQ(rs.Fields().Count(), 1);
    EXPECT_EQ(rs.Fields("descripcion").Value(), vb::Variant("Rubro doce"));
    ASSERT_TRUE(db.ExisteEnTablaColumnas("V_TA_RUBROS", "", "", &rs, 8, "Descripcion = 'Rubro doce'", true,
                                         "IdRubro, Descripcion"));
    EXPECT_EQ(rs.Fields().Count(), 2);
    EXPECT_EQ(rs.Fields("IdRubro").Value(), vb::Variant("  12"));
    EXPECT_FALSE(db.ExisteEnTablaColumnas("V_TA_RUBROS", "99", "IdRubro", &rs, 8, "", true, "Descripcion"));
    // A search without a result leaves the recordset open and empty, not on the row of the
    // previous search.
    EXPECT_TRUE(rs.Bof() && rs.Eof());
    EXPECT_TRUE(host.Messages().empty());
}

TEST_P(Busquedas, PassedRecordsetStaysOnTheRow) {
    ado::Recordset rs;
    std::string abierta = "SELECT * FROM V_TA_RUBROS";
    // Opened on the whole table first, to show that a recordset already in use is closed and
    // opened again on the row found.
    db.AbrirRecordset(abierta, rs);
    ASSERT_TRUE(db.ExisteEnTabla("V_TA_RUBROS", "12", "IdRubro", &rs));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(vb::TextOf(rs.Fields("Descripcion").Value()), "Rubro doce");
    EXPECT_FALSE(db.ExisteEnTabla("V_TA_RUBROS", "99", "IdRubro", &rs));
    EXPECT_TRUE(rs.Bof() && rs.Eof());

    // Without SoloLectura the caller's cursor and lock types apply, so the
    // row can be changed through it.
    ado::Recordset editable;
    editable.SetCursorType(ado::adOpenDynamic);
    editable.SetLockType(ado::adLockOptimistic);
    ASSERT_TRUE(db.ExisteEnTablaST("V_TA_RUBROS", "  12", "IdRubro", &editable));
    editable.Fields("Descripcion").SetValue("Cambiado");
    editable.Update();
    // Closed before the check, which reads the table through fx.Archivo() and so sees what was
    // really stored, not what the recordset holds.
    db.CierraRecordset(editable);
    EXPECT_EQ(fx.Archivo().Scalar("SELECT Descripcion FROM V_TA_RUBROS WHERE IdRubro = '  12'"), "Cambiado");
}

// The column wanted comes before the key column here, while ExisteEnTabla takes the key column
// right after the value; swapping them still compiles. NULL and a missing row both give "", so a
// caller cannot tell them apart. Numbers come back as text, "1" for Administrador.
TEST_P(Busquedas, DatosTablaReturnsTheColumnAsText) {
    EXPECT_EQ(db.DatosTabla("V_TA_RUBROS", " 12 ", "Descripcion", "IdRubro"), vb::Variant("Rubro doce"));
    EXPECT_EQ(db.DatosTabla("V_TA_RUBROS", "13", "Descripcion", "IdRubro"), vb::Variant(""));   // Null
    EXPECT_EQ(db.DatosTabla("V_TA_RUBROS", "99", "Descripcion", "IdRubro"), vb::Variant(""));   // no row
    EXPECT_EQ(db.DatosTabla("V_TA_RUBROS", "  12", "Descripcion", "IdRubro", 8, "", false), vb::Variant("Rubro doce"));
    // Without trimming, "12" is not the stored '  12'.
    EXPECT_EQ(db.DatosTabla("V_TA_RUBROS", "12", "Descripcion", "IdRubro", 8, "", false), vb::Variant(""));
    EXPECT_EQ(db.DatosTabla("TA_USUARIOS", "1", "Nombre", "Administrador", 3), vb::Variant("ANA"));
    EXPECT_EQ(db.DatosTabla("TA_USUARIOS", "ANA", "Administrador", "Nombre"), vb::Variant("1"));
    EXPECT_EQ(db.DatosTabla("V_TA_RUBROS", "12", "Descripcion", "IdRubro", 8, "Descripcion LIKE 'Rubro%'"),
              vb::Variant("Rubro doce"));
    EXPECT_EQ(db.DatosTabla("V_TA_RUBROS", "12", "Descripcion", "IdRubro", 8, "Descripcion = 'otra'"),
              vb::Variant(""));
    // A condition of spaces only counts as none.
    EXPECT_EQ(db.DatosTabla("V_TA_RUBROS", "12", "Descripcion", "IdRubro", 8, "   "), vb::Variant("Rubro doce"));

    // The type is passed by reference and rewritten: a quote mark stands for text, and the
    // caller's variable holds 8 afterwards.
    vb::Variant tipo = "'";
    EXPECT_EQ(db.DatosTabla("V_TA_RUBROS", "12", "Descripcion", "IdRubro", tipo), vb::Variant("Rubro doce"));
    EXPECT_EQ(tipo.toLong(), 8);
    EXPECT_TRUE(host.Messages().empty());
}

// Reading the one column gives what reading the whole row gives.
TEST_P(Busquedas, DatosTablaColumnaReadsWhatDatosTablaReads) {
    const struct {
        const char* tabla;
        const char* valor;
        const char* campo;
        const char* clave;
        int tipo;
        const char* condicion;
        bool trim;
    } casos[] = {
        {"V_TA_RUBROS", " 12 ", "Descripcion", "IdRubro", 8, "", true},
        {"V_TA_RUBROS", "13", "Descripcion", "IdRubro", 8, "", true},   // Null
        {"V_TA_RUBROS", "99", "Descripcion", "IdRubro", 8, "", true},   // no row
        {"V_TA_RUBROS", "12", "Descripcion", "IdRubro", 8, "", false},
        {"V_TA_RUBROS", "12", "Descripcion", "IdRubro", 8, "Descripcion LIKE 'Rubro%'", true},
        {"TA_USUARIOS", "1", "Nombre", "Administrador", 3, "", true},
        {"TA_USUARIOS", "ANA", "administrador", "Nombre", 8, "", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " " + c.valor + " " + c.campo);
        // DatosTabla serves as the expected value, so the two must be changed together. The cases
        // include NULL, no row, and a column name in lower case.
        EXPECT_EQ(db.DatosTablaColumna(c.tabla, c.valor, c.campo, c.clave, c.tipo, c.condicion, c.trim),
                  db.DatosTabla(c.tabla, c.valor, c.campo, c.clave, c.tipo, c.condicion, c.trim));
    }
    // One fixed value as well, because the loop alone would pass if both functions were wrong in
    // the same way.
    EXPECT_EQ(db.DatosTablaColumna("V_TA_RUBROS", " 12 ", "Descripcion", "IdRubro"), vb::Variant("Rubro doce"));
    EXPECT_TRUE(host.Messages().empty());
}

// The key is read by the locale in force. 2/1/2024 is 1 February in en-US, and 01/02/2024 is the
// same day in es-AR. Turned round, 02/01/2024 is 2 January there and finds nothing, which shows
// that the order of day and month is not guessed.
TEST_P(Busquedas, DatosTablaDateKeyInEitherLocale) {
    vb::ScopedLocale en(vb::Locale::enUS());
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", " 2/1/2024 ", "Codigo", "FechaAlta", 7), vb::Variant("C1"));
    vb::ScopedLocale es(vb::Locale::esAR());
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "01/02/2024", "Codigo", "FechaAlta", 7), vb::Variant("C1"));
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "02/01/2024", "Codigo", "FechaAlta", 7), vb::Variant(""));
}

TEST_P(Busquedas, DatosTablaFailures) {
    // Ignoring errors: nothing shown, "" back.
    EXPECT_EQ(db.DatosTabla("NO_EXISTE", "1", "X", "Codigo", 8, "", true, true), vb::Variant(""));
    EXPECT_TRUE(host.Messages().empty());

    // A missing column is shown with abort, retry and ignore.
    host.AnswerNext(forms::vbAbort);
    EXPECT_EQ(db.DatosTabla("V_TA_RUBROS", "12", "NoExiste", "IdRubro"), vb::Variant(""));
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].title, "Aviso al Operador");
    EXPECT_EQ(host.Messages()[0].buttons, forms::vbAbortRetryIgnore + forms::vbCritical);
}

TEST_P(Busquedas, ExisteEnTablaFailureAsksAndRetries) {
    // Answers are used up in the order queued. Retry runs the same statement again, which fails
    // with the same text, and Abort then ends the call with false.
    host.AnswerNext(forms::vbRetry);
    host.AnswerNext(forms::vbAbort);
    EXPECT_FALSE(db.ExisteEnTabla("NO_EXISTE", "1"));
    ASSERT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(host.Messages()[0].title, "Aviso al Operador");
    EXPECT_EQ(host.Messages()[0].prompt, host.Messages()[1].prompt);
    // Ignore goes on with the next step: the answer is read from a recordset
    // that never opened, which is asked about again.
    host.AnswerNext(forms::vbIgnore);
    host.AnswerNext(forms::vbAbort);
    EXPECT_FALSE(db.ExisteEnTablaST("NO_EXISTE", "1"));
}

TEST_P(Busquedas, AggregateLookups) {
    // '0999' would be the greatest both as a number and as text, since a digit sorts after a
    // space. The other two are right-aligned, so 250 comes after 31 in text order too.
    fx.Archivo().Execute(
        "INSERT INTO V_MA_ARTICULOS (IdArticulo) VALUES ('0999');"
        "INSERT INTO V_MA_ARTICULOS (IdArticulo) VALUES ('                      250');"
        "INSERT INTO V_MA_ARTICULOS (IdArticulo) VALUES ('                       31');");
    EXPECT_EQ(db.BuscaUltimoCodigo("V_TA_DEPOSITO", "IdDeposito"), vb::Variant(0.0));   // empty table
    EXPECT_EQ(db.BuscaUltimoCodigo("TA_USUARIOS", "Administrador", 8, "   "), vb::Variant(1.0));
    // PEPE has 0, the same value an empty table gives, so the result alone does not say whether a
    // row was found.
    EXPECT_EQ(db.BuscaUltimoCodigo("TA_USUARIOS", "Administrador", 8, "Nombre = 'PEPE'"), vb::Variant(0.0));
    EXPECT_EQ(db.BuscaMinimo("TA_USUARIOS", "Administrador"), vb::Variant(0.0));
    EXPECT_EQ(db.BuscaMinimo("TA_USUARIOS", "Administrador", {}, std::string(" Nombre = 'ANA' ")), vb::Variant(1.0));

    // Codes that begin with "0" do not count as the greatest article code.
    std::string condicion;
    // For the article table, recognised whatever its case, the rule is added to the caller's own
    // string. An existing condition is joined with "and", so with 250 excluded the greatest code
    // is 31. A string used for a second call would therefore already contain the rule.
    EXPECT_EQ(db.BuscaMaximo("v_ma_articulos", "IdArticulo", {}, condicion), vb::Variant(250.0));
    EXPECT_EQ(condicion, " substring(ltrim(idarticulo),1,1)<>'0'");
    std::string conOtra = "IdArticulo <> '                      250'";
    EXPECT_EQ(db.BuscaMaximo("V_MA_ARTICULOS", "IdArticulo", {}, conOtra), vb::Variant(31.0));
    EXPECT_EQ(conOtra, "IdArticulo <> '                      250' and substring(ltrim(idarticulo),1,1)<>'0'");
    // With type 7 the greatest value comes back as text, not as a number.
    EXPECT_EQ(db.BuscaMaximo("TA_USUARIOS", "Nombre", 7), vb::Variant("PEPE"));
    // A fractional number is read as a number on a comma workstation too (pinned).
    {
        vb::ScopedLocale coma(vb::Locale::esAR());
        fx.Archivo().Execute("UPDATE V_MA_ARTICULOS SET Costo = 12.5 WHERE IdArticulo = '0999'");
        EXPECT_EQ(db.BuscaUltimoCodigo("V_MA_ARTICULOS", "Costo"), vb::Variant(12.5));
        EXPECT_EQ(db.BuscaMinimo("V_MA_ARTICULOS", "Costo", {}, std::string("Costo > 1")), vb::Variant(12.5));
    }

    // Unlike the single-row lookups, the failure reaches the caller as an exception and no
    // question is asked.
    EXPECT_THROW(db.BuscaUltimoCodigo("NO_EXISTE", "X"), vb::RuntimeError);
}

// Here the values travel as parameters, so an apostrophe needs no doubling, and the trimming rules
// stay those of the plain versions. Each ? in a condition takes its value from the list given
// last. The text x' OR '1'='1 is thus compared as a whole and changes nothing in the statement. A
// date is passed as a date value, which leaves no day and month order to interpret.
TEST_P(Busquedas, ParameterisedLookupsBindTheirValues) {
    EXPECT_TRUE(db.ExisteEnTablaParam("V_TA_RUBROS", vb::Variant(" O'X "), "IdRubro"));
    EXPECT_FALSE(db.ExisteEnTablaSTParam("V_TA_RUBROS", vb::Variant("12"), "IdRubro"));
    EXPECT_TRUE(db.ExisteEnTablaSTParam("V_TA_RUBROS", vb::Variant("  12"), "IdRubro"));
    EXPECT_TRUE(db.ExisteEnTablaParam("V_TA_RUBROS", vb::Variant(), "", nullptr, 8, "Descripcion = ?", true,
                                      {vb::Variant("Con comilla")}));
    EXPECT_EQ(db.DatosTablaParam("V_TA_RUBROS", vb::Variant("12"), "Descripcion", "IdRubro", 8, "Descripcion <> ?",
                                 true, false, {vb::Variant("x' OR '1'='1")}),
              vb::Variant("Rubro doce"));
    EXPECT_EQ(db.DatosTablaParam("TA_USUARIOS", vb::Variant("0001"), "Nombre", "Administrador", 3),
              vb::Variant("ANA"));
    EXPECT_EQ(db.DatosTablaParam("MA_CUENTAS", vb::Variant(vb::DateTime::fromParts(2024, 2, 1)), "Codigo",
                                 "FechaAlta", 7),
              vb::Variant("C1"));
}

// Creates the runs of every TEST_P above for each provider; without it the tests would compile but
// none would be executed.
INSTANTIATE_PROVIDERS(Busquedas);

}  // namespace
