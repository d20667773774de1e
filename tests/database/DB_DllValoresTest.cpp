// SQL literals, type tests, name operations and schema operations.

#include <gtest/gtest.h>

#include "DatabaseFixture.h"
#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "runtime/DateTime.h"
#include "runtime/Locale.h"

namespace {

// Covers the parts of DB_Dll that turn values into SQL text, sort ADO type codes into groups, take
// names apart and inspect or extend the schema. The text, type and name tests need no connection.
// Number texts are read by the current locale, while the form of a date literal follows the
// instance's connection, so those tests set one or the other first. The schema tests run on a
// connected gDB(), except the last, which uses an unconnected instance on purpose.
TEST(SQLValueTest, LiteralsOfTextNumbersAndNull) {
    DB_Dll db;
    const struct {
        vb::Variant valor;
        // Selects the form of the literal. A quote mark gives quoted text with inner quotes
        // doubled, so two quotes become six. "@" gives a number, with 0 for Null and for text that
        // is no number. An empty string goes by the value itself: 7 stays bare and Null stays
        // NULL. Currency keeps four decimals, hence 0.1234.
        const char* tipo;
        const char* literal;
    } casos[] = {
        {"O'Brien", "'", "'O''Brien'"},
        {"''", "'", "''''''"},
        {vb::Null, "'", "NULL"},
        {vb::Null, "@", "0"},
        {1234.5, "@", "1234.5"},
        {"1234.5", "@", "1234.5"},
        {vb::Currency::fromText("0.12345"), "@", "0.1234"},
        {int32_t{7}, "", "7"},
        {vb::Null, "", "NULL"},
        {"", "'", "''"},
        {"abc", "@", "0"},
    };
    // The number texts are written with the decimal point.
    vb::ScopedLocale punto(vb::Locale::enUS());
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + vb::TextOf(c.valor));
        EXPECT_EQ(db.SQLValue(c.valor, c.tipo), c.literal);
        EXPECT_EQ(db.SQLValue2(c.valor, c.tipo), c.literal);
    }
}

TEST(SQLValueTest, NumbersUseAPointInEitherLocale) {
    DB_Dll db;
    {
        // Here the point groups thousands and the comma marks decimals, so "1.234,5" is read as
        // 1234.5. The literal still gets a point, since a comma would split it in two in a list of
        // SQL values.
        vb::ScopedLocale es(vb::Locale::esAR());
        EXPECT_EQ(db.SQLValue(1234.5, "@"), "1234.5");
        EXPECT_EQ(db.SQLValue("1.234,5", "@"), "1234.5");
        EXPECT_EQ(db.SQLValue(-0.25, "@"), "-0.25");
    }
    vb::ScopedLocale en(vb::Locale::enUS());
    EXPECT_EQ(db.SQLValue("1,234.5", "@"), "1234.5");
}

TEST_F(DatabaseTest, DatesAreWrittenInTheEnginesUnambiguousForm) {
    const vb::DateTime fecha = vb::DateTime::fromParts(2024, 1, 31, 14, 5, 9);
    DB_Dll& db = gDB();
    fx.Conecta(db);
    EXPECT_EQ(db.SQLValue(fecha), "'2024-01-31 14:05:09'");
    // A date without a time is still written with midnight, the same shape as the stored dates, so
    // that an equality test can match.
    EXPECT_EQ(db.SQLValue(fecha.datePart(), ""), "'2024-01-31 00:00:00'");

    DB_Dll servidor;
    fx.EscribeMapa("[CENTRAL]\nodbc_driver=ODBC Driver 18 for SQL Server\n");
    // This instance is never opened; the connection string and the map entry are enough to choose
    // the date form.
    servidor.gConnString = "PROVIDER=SQLOLEDB;Server=CENTRAL;Database =OSTRANA;";
    // SQL Server reads a date without separators the same way under any date order setting of the
    // session.
    EXPECT_EQ(servidor.SQLValue(fecha), "'20240131 14:05:09'");

    DB_Dll oracle;
    oracle.gConnString = "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=a;Password=b;";
    // The mask travels with the value, so the session's own date format in Oracle plays no part.
    EXPECT_EQ(oracle.SQLValue(fecha), "TO_DATE('20240131140509','YYYYMMDDHH24MISS')");
    oracle.gConnString = "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;";
    // ORACLE_Dicc must leave a finished TO_DATE literal alone, because queries go through
    // translation after their literals have been built in.
    EXPECT_EQ(oracle.ORACLE_Dicc("SELECT * FROM T WHERE F = " + oracle.SQLValue(fecha)),
              "SELECT * FROM T WHERE F = TO_DATE('20240131140509','YYYYMMDDHH24MISS')");
}

TEST_F(DatabaseTest, DateLiteralFindsTheStoredRowWhateverTheLocale) {
    fx.Archivo().Execute(
        "INSERT INTO MA_CUENTAS (Codigo, TipoVista, FechaAlta) VALUES ('C1', 'CL', '2024-02-01 00:00:00')");
    DB_Dll& db = gDB();
    fx.Conecta(db);
    // Set before the literal is built: a date written in the local day and month order would not
    // equal the stored text, and the recordset would be at Eof.
    vb::ScopedLocale es(vb::Locale::esAR());
    ado::Recordset rs;
    std::string sql = "SELECT Codigo FROM MA_CUENTAS WHERE FechaAlta = " +
                      db.SQLValue(vb::DateTime::fromParts(2024, 2, 1));
    db.AbrirRecordset(sql, rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_FALSE(rs.Eof());
}

TEST(TypeTest, GroupsOfAdoTypeCodes) {
    DB_Dll db;
    for (long c : {7, 64, 133, 134, 135, 137}) EXPECT_TRUE(db.adodate(c)) << c;
    for (long c : {8, 129, 130, 200, 201, 202, 203}) EXPECT_TRUE(db.ADOText(c)) << c;
    for (long c : {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131}) EXPECT_TRUE(db.ADONumeric(c)) << c;
    EXPECT_TRUE(db.ADOCurrency(6));
    EXPECT_TRUE(db.ADOBoolean(11));
    // Currency is a group of its own, so code that handles every kind of number has to ask both
    // ADONumeric and ADOCurrency.
    EXPECT_FALSE(db.ADONumeric(6));
    EXPECT_FALSE(db.ADOText(7));
    EXPECT_FALSE(db.adodate(200));
    EXPECT_TRUE(db.ADOText("200"));
    // Gives the delimiter that a column's literals need: a quote for dates and text, nothing for
    // numbers and booleans.
    EXPECT_EQ(db.ADOComilla(135), "'");
    EXPECT_EQ(db.ADOComilla(202), "'");
    EXPECT_EQ(db.ADOComilla(3), "");
    EXPECT_EQ(db.ADOComilla(11), "");
}

TEST(NameTest, ObjectAndFileNames) {
    DB_Dll db;
    std::string ruta = "C:\\DATOS\\BASE.MDB";
    EXPECT_EQ(db.StripFileName(ruta), "C:\\DATOS");
    EXPECT_EQ(db.StripFileName("BASE.MDB"), "");

    std::string nombre = "dbo.ARTICULOS";
    // The flag picks the side of the point: true for the object, false for the owner.
    EXPECT_EQ(db.stSTF(nombre, true), "ARTICULOS");
    EXPECT_EQ(db.stSTF(nombre, false), "dbo");
    EXPECT_EQ(nombre, "dbo.ARTICULOS");
    // With three parts the flag makes no difference. The first part is cut off, the rest is
    // returned and also written back to the argument, so a second call is needed to reach the
    // object name.
    for (bool parte : {true, false}) {
        std::string largo = "srv.dbo.ARTICULOS";
        EXPECT_EQ(db.stSTF(largo, parte), "dbo.ARTICULOS");
        EXPECT_EQ(largo, "dbo.ARTICULOS");
    }
    std::string solo = "ARTICULOS";
    EXPECT_EQ(db.stSTF(solo, true), "ARTICULOS");

    std::string duenio = "dbo.T";
    EXPECT_EQ(db.StripOwner(duenio), "T");
    EXPECT_EQ(duenio, "T");

    // Brackets are added only where a space calls for them and none are there yet, so applying it
    // twice does no harm.
    EXPECT_EQ(db.AddBrackets("Mi Tabla"), "[Mi Tabla]");
    EXPECT_EQ(db.AddBrackets("[Mi Tabla]"), "[Mi Tabla]");
    EXPECT_EQ(db.AddBrackets("Tabla"), "Tabla");
    EXPECT_EQ(db.StripBrackets("[Mi Tabla]"), "Mi Tabla");
    EXPECT_EQ(db.StripBrackets("Tabla"), "Tabla");
    EXPECT_EQ(db.StripConnect("abc ->x"), "abc");
    EXPECT_EQ(db.StripConnect("abc"), "abc");
}

TEST_F(DatabaseTest, TablesViewsAndColumnsOfTheSchema) {
    DB_Dll& db = gDB();
    fx.Conecta(db);
    // Names are trimmed and compared without regard to case.
    EXPECT_TRUE(db.ExisteTablaDB(" ta_usuarios "));
    EXPECT_TRUE(db.ExisteTablaDB("SS_MA_CUENTAS"));
    EXPECT_FALSE(db.ExisteTablaDB("NO_EXISTE"));
    EXPECT_TRUE(db.ExisteCampoDB("TA_USUARIOS", " administrador "));
    EXPECT_FALSE(db.ExisteCampoDB("TA_USUARIOS", "Otra"));

    // An Oracle main connection is never asked.
    db.gProveedor = "OraOLEDB.Oracle.1";
    // The same question was answered false a moment ago. On Oracle a true result therefore does
    // not prove that the column exists.
    EXPECT_TRUE(db.ExisteCampoDB("TA_USUARIOS", "Otra"));
}

TEST_F(DatabaseTest, VerCampoDBAddsAMissingColumnOnce) {
    DB_Dll& db = gDB();
    fx.Conecta(db);
    // With the third argument false nothing is added, yet the result is still true. Only
    // ExisteCampoDB tells whether the column is there.
    EXPECT_TRUE(db.VerCampoDB("V_TA_RUBROS", "Orden", false, "INT"));
    EXPECT_FALSE(db.ExisteCampoDB("V_TA_RUBROS", "Orden"));
    EXPECT_TRUE(db.VerCampoDB("V_TA_RUBROS", "Orden", true, "INT", true, vb::Variant("0")));
    EXPECT_TRUE(db.ExisteCampoDB("V_TA_RUBROS", "Orden"));
    fx.Archivo().Execute("INSERT INTO V_TA_RUBROS (IdRubro) VALUES ('   1')");
    // The row was inserted without naming Orden, so the 0 comes from the default given when the
    // column was added.
    EXPECT_EQ(fx.Archivo().Scalar("SELECT Orden FROM V_TA_RUBROS"), "0");
    // No table, nothing added, still True.
    EXPECT_TRUE(db.VerCampoDB("NO_EXISTE", "Orden", true, "INT"));
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(DatabaseTest, SchemaTestOnAClosedConnectionAsksTheMainInstancesDialog) {
    DB_Dll otra;
    // The dialog opens inside the call below, so its answer has to be queued first. After Abort
    // the test returns false, the same as for a missing table.
    host.AnswerNext(forms::vbAbort);
    EXPECT_FALSE(otra.ExisteTablaDB("TA_USUARIOS"));
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_NE(host.Messages()[0].title.find(" - VerificaCampos Aviso al operador!!! - 5 "), std::string::npos);
    EXPECT_NE(fx.LeeLog().find("Rutina: - VerificaCampos Mensaje Ha ocurrido el Siguiente Error (3709)"),
              std::string::npos);
}

}  // namespace
